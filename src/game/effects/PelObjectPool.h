#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "game/effects/MultiDimensionalPool.h"

#include <vector>

namespace game {

// The scene's pool of short-lived objects: one ring of copies per index. Index 0 holds positional
// sound sources, 6 the floating damage numbers, 18 launcher rounds.
class PelObjectPool : public engine::Behaviour {
public:
    static constexpr int kDamageNumberIndex = 6;

    static inline PelObjectPool* instance = nullptr;

    std::vector<MultiDimensionalPool> objRegistry;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Hands out the next copy of the ring, taking over the oldest when all are out.
    engine::GameObject* SpawnPooledObj(int objRegIndex, const glm::vec3& spawnPosition, const glm::quat& spawnRotation);
    engine::GameObject* RecyclePooledObj(int objRegIndex, engine::GameObject* obj);

    static void Describe(engine::FieldList<PelObjectPool> fields);
};

} // namespace game
