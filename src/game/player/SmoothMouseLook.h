#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldListFwd.h"

namespace game {

class InputControl;

// The look component: the look pad turns yaw and pitch within their limits, weapon recoil is
// folded into the view, and the view follows the target with smoothing. It sits on the player's
// body, where the weapon looks for it, and turns the camera named by `playerCamera` (its own
// object when none is named).
class SmoothMouseLook : public engine::Behaviour {
public:
    float sensitivity = 4.0f;
    // The aiming component lowers it while zoomed.
    float sensitivityAmt = 4.0f;
    float minimumX = -720.0f;
    float maximumX = 720.0f;
    float minimumY = -85.0f;
    float maximumY = 85.0f;
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    // Look pitch in degrees with recoil; negative looks down.
    float inputY = 0.0f;
    float horizontalDelta = 0.0f;
    float smoothSpeed = 0.35f;
    float playerMovedTime = 0.0f;
    engine::Quaternion originalRotation = engine::Quaternion::identity;
    float recoilX = 0.0f;
    float recoilY = 0.0f;
    bool dzAiming = false;
    bool invertVerticalLook = false;
    bool thirdPerson = false;
    bool assitOn = false;
    engine::Ref<engine::Transform> playerCamera;

    void Start() override;
    void Update() override;

    // Where the view points: the starting rotation turned by the yaw and the pitch with recoil.
    engine::Quaternion TargetRotation() const;
    // Faces the yaw of `rotation`, as at a respawn.
    void SetRo(const glm::quat& rotation);
    // The transform the look turns.
    engine::Transform& View();

    static void Describe(engine::FieldList<SmoothMouseLook> fields);

private:
    engine::Ref<InputControl> input_;
};

} // namespace game
