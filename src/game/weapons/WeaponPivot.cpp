#include "game/weapons/WeaponPivot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Rigidbody.h"
#include "game/effects/TransformUpdates.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/SmoothMouseLook.h"
#include "game/weapons/WeaponBehavior.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace game {

namespace {

// Walking pace, at which the bob has its authored size; a sprint bobs up to twice as much.
constexpr float kWalkSpeed = 4.0f;
// The jump-and-land dip is a damped spring pulling back to rest.
constexpr float kDipStiffness = 180.0f;
constexpr float kDipDamping = 18.0f;
constexpr float kJumpLift = 0.25f;
constexpr float kLandDrop = 0.6f;
// A shot's kick fades by this factor a second.
constexpr float kKickRecovery = 14.0f;

// The share of the way to a target covered in `dt` when each second closes the gap by `rate`.
float Approach(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }

} // namespace

void WeaponPivot::Start()
{
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
    player_ = engine::GameObject::FindObjectOfType<FPSPlayer>();
    walker_ = engine::GameObject::FindObjectOfType<FPSRigidBodyWalker>();
    look_ = engine::GameObject::FindObjectOfType<SmoothMouseLook>();
    if (walker_) body_ = walker_->gameObject().GetComponent<engine::Rigidbody>();
    if (look_) {
        lastYaw_ = look_->rotationX;
        lastPitch_ = look_->rotationY;
    }
}

void WeaponPivot::LateUpdate()
{
    const float dt = engine::Time::deltaTime();
    if (dt <= 0.0f) return;
    const bool aiming = player_ && player_->zoomed;
    WeaponBehavior* weapon = player_ ? player_->WeaponBehaviorComponent.get() : nullptr;
    if (weapon) RaiseHeldWeapon(weapon->transform(), dt);
    if (weapon && weapon->shootStartTime > lastShot_) {
        lastShot_ = weapon->shootStartTime;
        kick_ = 1.0f;
    }
    kick_ -= kick_ * Approach(kKickRecovery, dt);

    dipVelocity_ += (-kDipStiffness * dip_ - kDipDamping * dipVelocity_) * dt;
    dip_ += dipVelocity_ * dt;

    aim_ = engine::Mathf::MoveTowards(aim_, aiming ? 1.0f : 0.0f, dt / std::max(aimTime, 1e-3f));
    // Aiming steadies the weapon: a fifth of the sway and the kick's travel.
    const float steady = engine::Mathf::Lerp(1.0f, 0.2f, aim_);

    glm::vec3 offset = Bob(dt, aiming) + Sway(dt) * steady + glm::vec3(aimOffset) * aim_;
    offset.y += dip_;
    offset.z -= kickBack * kick_ * steady;
    SetLocalPositionIfChanged(transform(), restPosition_ + offset);
    SetLocalRotationIfChanged(transform(), restRotation_ * engine::Quaternion::Euler(-kickPitch * kick_ * steady, 0.0f, 0.0f));
}

void WeaponPivot::RaiseHeldWeapon(engine::Transform& held, float dt) const
{
    // A weapon's rest place is its pivot's origin; a switch starts it lower.
    const glm::vec3 local = held.localPosition();
    const float distance = glm::length(local);
    if (distance <= 0.0f) return;
    const float step = std::min(distance, riseSpeed * dt);
    held.SetLocalPosition(local - local / distance * step);
}

engine::Vector3 WeaponPivot::Bob(float dt, bool aiming)
{
    float pace = 0.0f;
    if (body_ && walker_ && walker_->grounded) {
        const glm::vec3 velocity = body_->velocity();
        const float speed = glm::length(glm::vec2(velocity.x, velocity.z));
        bobPhase_ = engine::Mathf::Repeat(bobPhase_ + speed * bobPerMetre * dt, 1.0f);
        pace = std::min(speed / kWalkSpeed, 2.0f);
    }
    bobWeight_ += (pace * (aiming ? 0.2f : 1.0f) - bobWeight_) * Approach(8.0f, dt);
    const float angle = 2.0f * std::numbers::pi_v<float> * bobPhase_;
    // Side to side once a cycle, down at every step.
    return engine::Vector3(std::sin(angle) * bobAmount * bobWeight_,
                           -0.5f * std::abs(std::sin(angle)) * bobAmount * bobWeight_, 0.0f);
}

engine::Vector3 WeaponPivot::Sway(float dt)
{
    if (!look_) return sway_;
    const float yawTurn = engine::Mathf::DeltaAngle(lastYaw_, look_->rotationX);
    const float pitchTurn = look_->rotationY - lastPitch_;
    lastYaw_ = look_->rotationX;
    lastPitch_ = look_->rotationY;
    // It lags: turning right leaves the weapon a little to the left, looking up leaves it low.
    const glm::vec3 target(engine::Mathf::Clamp(-yawTurn * swayPerDegree, -maxSway, maxSway),
                           engine::Mathf::Clamp(-pitchTurn * swayPerDegree, -maxSway, maxSway), 0.0f);
    sway_ = engine::Vector3(glm::vec3(sway_) + (target - glm::vec3(sway_)) * Approach(10.0f, dt));
    return sway_;
}

void WeaponPivot::PlayJumpAnim() { dipVelocity_ += kJumpLift; }

void WeaponPivot::PlayLandAnim() { dipVelocity_ -= kLandDrop; }

void WeaponPivot::Describe(engine::FieldList<WeaponPivot> fields)
{
    fields.Field("bobAmount", &WeaponPivot::bobAmount)
        .Field("bobPerMetre", &WeaponPivot::bobPerMetre)
        .Field("riseSpeed", &WeaponPivot::riseSpeed)
        .Field("swayPerDegree", &WeaponPivot::swayPerDegree)
        .Field("maxSway", &WeaponPivot::maxSway)
        .Field("kickBack", &WeaponPivot::kickBack)
        .Field("kickPitch", &WeaponPivot::kickPitch)
        .Field("aimOffset", &WeaponPivot::aimOffset)
        .Field("aimTime", &WeaponPivot::aimTime);
}

} // namespace game
