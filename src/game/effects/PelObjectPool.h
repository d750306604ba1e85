#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "game/effects/MultiDimensionalPool.h"

#include <vector>

namespace engine {
class Collider;
}

namespace game {

// The scene's pool of short-lived objects: one ring of copies per index. Index 0 holds positional
// sound sources, 6 the floating damage numbers, 18 launcher rounds; the others come from content.
//
// A ring hands its copies out in turn and takes over the oldest when all are out. A copy taken
// over is switched off and on again, so that it starts its new use as a fresh one: its routines
// and tweens stop and its activation callbacks run again. A copy destroyed while out is replaced
// by a new one when its turn comes.
class PelObjectPool : public engine::Behaviour {
public:
    static constexpr int kSoundIndex = 0;
    static constexpr int kDamageNumberIndex = 6;
    static constexpr int kLauncherRoundIndex = 18;

    static inline PelObjectPool* instance = nullptr;

    std::vector<MultiDimensionalPool> objRegistry;
    // The player's capsule, which copies of entries with ignorePlayerCollision never touch.
    engine::Ref<engine::Collider> FPSWalkerCapsule;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The next copy of the ring at `objRegIndex`, active and placed; nullptr for an index the
    // registry does not have or an entry without copies.
    engine::GameObject* SpawnPooledObj(int objRegIndex, const glm::vec3& spawnPosition, const glm::quat& spawnRotation);
    // Puts a copy of that entry back under the pool, inactive. Anything else is left alone.
    engine::GameObject* RecyclePooledObj(int objRegIndex, engine::GameObject* obj);

    static void Describe(engine::FieldList<PelObjectPool> fields);

private:
    void FillRings();
    engine::GameObject* MakeCopy(MultiDimensionalPool& entry);
    void IgnorePlayer(engine::GameObject& object);
    bool filled_ = false;
};

} // namespace game
