#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

namespace game {

// The main camera's view mode. Third-person view is entered only through the camera toggle, which
// the touch layout does not drive; the walker returns the view to first person on every landing.
class CameraControl : public engine::Behaviour {
public:
    bool thirdPerson = false;
    // The view is turning between modes; weapons hold fire meanwhile.
    bool rotating = false;
    // Extra reach of melee casts from a third-person camera.
    float zoomDistance = 0.0f;

    void Update() override;

    static void Describe(engine::FieldList<CameraControl> fields);
};

} // namespace game
