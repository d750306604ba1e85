/*
 * Turns look input into a yaw and a pitch, adds recoil, limits both and rotates the view towards
 * the result. Start comes first, because it records the rotation that the angles are applied to.
 * Update leaves the pitch with recoil in inputY, and TargetRotation builds the view from that and
 * rotationX. In third person the angles still advance, but the view is not turned here.
 */
#include "game/player/SmoothMouseLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldCodec.h"
#include "game/effects/TransformUpdates.h"
#include "game/player/InputControl.h"

namespace game {

namespace {

// Removes whole turns until the angle lies within -360 to 360: 725 becomes 5. The default yaw
// limits of -720 and 720 therefore never stop a turn.
float WrapAngle(float angle)
{
    while (angle < -360.0f) angle += 360.0f;
    while (angle > 360.0f) angle -= 360.0f;
    return angle;
}

} // namespace

void SmoothMouseLook::Start()
{
    sensitivityAmt = sensitivity;
    originalRotation = View().rotation();
    input_ = gameObject().GetComponent<InputControl>();
    // If this finds nothing either, Update reads the look input as 0.
    if (!input_) input_ = engine::GameObject::FindObjectOfType<InputControl>();
}

engine::Transform& SmoothMouseLook::View() { return playerCamera ? *playerCamera : transform(); }

void SmoothMouseLook::SetRo(const glm::quat& rotation) { rotationX = engine::Quaternion(rotation).eulerAngles().y; }

engine::Quaternion SmoothMouseLook::TargetRotation() const
{
    // Yaw is applied before pitch, so the pitch turns about the already turned sideways axis.
    return originalRotation * engine::Quaternion::AngleAxis(rotationX, glm::vec3(0, 1, 0)) *
           engine::Quaternion::AngleAxis(-inputY, glm::vec3(1, 0, 0));
}

void SmoothMouseLook::Update()
{
    const float timeScale = engine::Time::timeScale();
    // A stopped game keeps its angles, and the division by timeScale below never meets zero.
    if (timeScale <= 0.0f || engine::Time::smoothDeltaTime() <= 0.0f) return;
    const float lookX = input_ ? input_->lookX : 0.0f;
    const float lookY = input_ ? input_->lookY : 0.0f;

    const float oldYaw = rotationX;
    if (!dzAiming) {
        rotationX += lookX * sensitivityAmt * timeScale;
        const float pitchTurn = lookY * sensitivityAmt * timeScale;
        rotationY += invertVerticalLook ? -pitchTurn : pitchTurn;
    }
    // Recoil that would push the view past a limit is taken into the angle itself.
    if (maximumY - lookY * sensitivityAmt * timeScale < recoilY) {
        rotationY += recoilY;
        recoilY = 0.0f;
    }
    if (maximumX - lookX * sensitivityAmt * timeScale < recoilX) {
        rotationX += recoilX;
        recoilX = 0.0f;
    }
    rotationX = engine::Mathf::Clamp(WrapAngle(rotationX), minimumX, maximumX);
    // The limits move by the recoil so that the sum stays in range: with recoilY 5 the angle is
    // held to -90 to 80, and inputY to -85 to 85.
    rotationY = engine::Mathf::Clamp(WrapAngle(rotationY), minimumY - recoilY, maximumY - recoilY);
    inputY = rotationY + recoilY;
    // Takes the short way round when the yaw wraps: from 359 to 1 is 2, not -358.
    horizontalDelta = engine::Mathf::DeltaAngle(oldYaw, rotationX);

    if (thirdPerson) return;
    const engine::Quaternion target = TargetRotation();
    if (engine::Time::time() - playerMovedTime < 0.1f) {
        SetRotationIfChanged(View(), target);
        return;
    }
    // At 60 frames a second and timeScale 1 this equals smoothSpeed, so by default each frame
    // covers 0.35 of the remaining turn.
    const float fraction = smoothSpeed * engine::Time::smoothDeltaTime() * 60.0f / timeScale;
    SetRotationIfChanged(View(), engine::Quaternion::Slerp(View().rotation(), target, fraction));
}

void SmoothMouseLook::Describe(engine::FieldList<SmoothMouseLook> fields)
{
    fields.Field("sensitivity", &SmoothMouseLook::sensitivity)
        .Field("minimumX", &SmoothMouseLook::minimumX)
        .Field("maximumX", &SmoothMouseLook::maximumX)
        .Field("minimumY", &SmoothMouseLook::minimumY)
        .Field("maximumY", &SmoothMouseLook::maximumY)
        .Field("smoothSpeed", &SmoothMouseLook::smoothSpeed)
        .Field("invertVerticalLook", &SmoothMouseLook::invertVerticalLook)
        .Field("playerCamera", &SmoothMouseLook::playerCamera);
}

} // namespace game
