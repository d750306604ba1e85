#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class TargetScript;

// One combatant as the scene's target registry knows it.
class Target {
public:
    int uniqueIdentifier = 0;
    int teamID = 0;
    engine::Ref<engine::Transform> transform;
    engine::Ref<TargetScript> targetScript;
};

} // namespace game
