#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

namespace game {

// The look component: weapon recoil is added here and the look folds it into the view.
class SmoothMouseLook : public engine::Behaviour {
public:
    float recoilX = 0.0f;
    float recoilY = 0.0f;
    bool dzAiming = false;
    // Look pitch in degrees; negative looks down.
    float inputY = 0.0f;

    static void Describe(engine::FieldList<SmoothMouseLook> fields);
};

} // namespace game
