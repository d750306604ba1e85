#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

namespace game {

// The player's aiming component; it holds the shared reloading flag so aiming and the HUD see it.
class Ironsights : public engine::Behaviour {
public:
    bool reloading = false;
    // How far the weapon is lowered for climbing.
    float climbMove = 0.0f;

    static void Describe(engine::FieldList<Ironsights> fields);
};

} // namespace game
