#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldListFwd.h"
#include "engine/data/Prefab.h"

#include <vector>

namespace game {

// Releases a copy of a template at its own place every `interval` seconds while active, keeping
// at most `maxAlive` of them: steam puffs, sparks from a broken cable, embers.
class TimedSpawner : public engine::Behaviour {
public:
    engine::Prefab prefab;
    float interval = 1.0f;
    int maxAlive = 8;

    void OnEnable() override;
    int aliveCount() const;

    static void Describe(engine::FieldList<TimedSpawner> fields);

private:
    engine::Routine SpawnLoop();
    std::vector<engine::Ref<engine::GameObject>> spawned_;
};

} // namespace game
