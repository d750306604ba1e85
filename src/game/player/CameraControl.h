#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

namespace game {

class FPSRigidBodyWalker;
class InputControl;
class SmoothMouseLook;

// The main camera's view mode. Third-person view is entered only through the camera-toggle input,
// which the touch layout does not drive, and left by it or by any landing (the walker sees to
// that). In third-person view the camera hangs behind and above the player's shoulder, turned by
// the look, and is pulled in where a wall would come between it and the player.
class CameraControl : public engine::Behaviour {
public:
    // Everything but the player's body, hit volume and water stops the camera.
    static constexpr int kCameraMask = ~((1 << 8) | (1 << 11) | (1 << 18));
    // How far the camera stays off a wall it was pulled in by.
    static constexpr float kWallClearance = 0.2f;

    bool thirdPerson = false;
    // The camera is moving between the two views; weapons hold fire meanwhile.
    bool rotating = false;
    // How far behind the player's head the camera is now; melee casts reach this much further.
    float zoomDistance = 0.0f;
    float thirdPersonDistance = 2.5f;
    // The point the camera looks over: this high above the eyes and this far to the right.
    float thirdPersonHeight = 0.4f;
    float thirdPersonSide = 0.5f;
    // Share of the remaining way to the view's distance covered per second.
    float viewChangeSpeed = 8.0f;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    static void Describe(engine::FieldList<CameraControl> fields);

private:
    void PlaceBehindPlayer();
    void ReturnToEyes();

    engine::Ref<InputControl> input_;
    engine::Ref<SmoothMouseLook> look_;
    engine::Ref<FPSRigidBodyWalker> walker_;
    bool placed_ = false;
};

} // namespace game
