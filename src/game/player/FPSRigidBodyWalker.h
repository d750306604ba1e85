#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

namespace game {

// The player's movement state that the held weapon reads (sprinting, crouching, climbing, ...).
class FPSRigidBodyWalker : public engine::Behaviour {
public:
    bool sprintActive = false;
    // Reloads may go on while sprinting.
    bool sprintReload = false;
    bool cancelSprint = false;
    bool moving = false;
    bool prone = false;
    bool crouched = false;
    bool grounded = true;
    bool jumping = false;
    float fallingDistance = 0.0f;
    bool hideWeapon = false;
    bool lowerGunForClimb = false;
    bool forwardSprintOnly = true;
    bool holdingObject = false;
    // The head is below a water surface.
    bool holdingBreath = false;
    float inputX = 0.0f;
    float inputY = 0.0f;
    // Radius of the player's capsule; melee casts are a fraction of it.
    float capsuleRadius = 0.5f;

    static void Describe(engine::FieldList<FPSRigidBodyWalker> fields);
};

} // namespace game
