/*
 * Blends the camera between the player's eyes and a point behind the shoulder. Update flips the
 * view on the toggle input and tells the look about it; LateUpdate then moves zoomDistance toward
 * the chosen view and places the camera from it. While the distance is above zero the camera is
 * placed anew each frame, and once it reaches zero it is put back at the eyes a single time.
 */
#include "game/player/CameraControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Physics.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/InputControl.h"
#include "game/player/SmoothMouseLook.h"

#include <algorithm>

namespace game {

namespace {
// Closer than this the camera counts as back at the eyes.
constexpr float kArrived = 0.01f;
} // namespace

void CameraControl::Start()
{
    input_ = engine::GameObject::FindObjectOfType<InputControl>();
    look_ = engine::GameObject::FindObjectOfType<SmoothMouseLook>();
    walker_ = engine::GameObject::FindObjectOfType<FPSRigidBodyWalker>();
}

void CameraControl::Update()
{
    if (input_ && input_->toggleCameraDown) thirdPerson = !thirdPerson;
    // The look leaves the camera alone in third-person view.
    if (look_) look_->thirdPerson = thirdPerson;
}

void CameraControl::LateUpdate()
{
    const float target = thirdPerson ? thirdPersonDistance : 0.0f;
    // The cap at 1 keeps a long frame from overshooting: at speed 8 a frame of 0.02 s covers 0.16
    // of the remaining way, and one of 0.2 s covers all of it, not 1.6.
    const float fraction = std::min(1.0f, viewChangeSpeed * engine::Time::deltaTime());
    zoomDistance = engine::Mathf::Lerp(zoomDistance, target, fraction);
    // The easing alone only creeps closer, so without this snap rotating could stay set long after
    // the move looks finished.
    if (std::abs(zoomDistance - target) < kArrived) zoomDistance = target;
    rotating = zoomDistance != target;
    if (zoomDistance > 0.0f)
        PlaceBehindPlayer();
    else if (placed_)
        ReturnToEyes();
}

void CameraControl::PlaceBehindPlayer()
{
    engine::Transform* body = transform().parent();
    if (!body || !look_) return;
    const glm::quat view = look_->TargetRotation();
    transform().SetRotation(view);
    const float eyes = walker_ ? walker_->midPos : 0.0f;
    // The shoulder offset grows with the distance, so the way back ends exactly at the eyes.
    const float share = thirdPersonDistance > 0.0f ? zoomDistance / thirdPersonDistance : 1.0f;
    const glm::vec3 head = glm::vec3(body->position()) + glm::vec3(0.0f, eyes, 0.0f);
    const glm::vec3 shoulder = glm::vec3(0.0f, thirdPersonHeight, 0.0f) + view * glm::vec3(thirdPersonSide, 0.0f, 0.0f);
    const glm::vec3 pivot = head + shoulder * share;
    const glm::vec3 back = view * glm::vec3(0.0f, 0.0f, -1.0f);
    float distance = zoomDistance;
    engine::RaycastHit wall;
    // The cast starts at the shoulder point and its hit distance is how far the sphere's centre
    // got, so the camera stops clear of the wall. Without a hit the full zoomDistance stands.
    if (engine::Physics::SphereCast(pivot, kWallClearance, back, wall, zoomDistance, kCameraMask,
                                    engine::QueryTriggerInteraction::Ignore))
        distance = std::max(wall.distance, 0.0f);
    transform().SetPosition(pivot + back * distance);
    placed_ = true;
}

void CameraControl::ReturnToEyes()
{
    // Clearing the flag makes this run once per return, after which LateUpdate leaves the camera's
    // position alone.
    placed_ = false;
    transform().SetLocalPosition(glm::vec3(0.0f, walker_ ? walker_->midPos : transform().localPosition().y, 0.0f));
}

void CameraControl::Describe(engine::FieldList<CameraControl> fields)
{
    fields.Field("thirdPerson", &CameraControl::thirdPerson)
        .Field("thirdPersonDistance", &CameraControl::thirdPersonDistance)
        .Field("thirdPersonHeight", &CameraControl::thirdPersonHeight)
        .Field("thirdPersonSide", &CameraControl::thirdPersonSide)
        .Field("viewChangeSpeed", &CameraControl::viewChangeSpeed);
}

} // namespace game
