#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

namespace engine {
class Rigidbody;
class Transform;
} // namespace engine

namespace game {

class FPSPlayer;
class FPSRigidBodyWalker;
class SmoothMouseLook;

// The first-person weapon's motion over its rest pose, on the pivot that holds the weapons: the
// weapon just taken in hand rises to its rest height, it bobs with the walk, lags behind turns,
// kicks back with each shot, dips on jumps and landings, and comes to the centre while aiming.
class WeaponPivot : public engine::Behaviour {
public:
    // Metres of sideways bob at walking pace (the dip of each step is half of it).
    float bobAmount = 0.012f;
    // Bob cycles (two steps) per metre walked.
    float bobPerMetre = 0.32f;
    // How fast a weapon lowered for a switch comes back to its rest height, in metres a second.
    float riseSpeed = 0.9f;
    // Metres the weapon lags per degree the view turned in a frame, and the most it lags.
    float swayPerDegree = 0.0016f;
    float maxSway = 0.025f;
    // A shot pushes the weapon back and tips its muzzle up by these, then it settles.
    float kickBack = 0.035f;
    float kickPitch = 5.0f;
    // Where the weapon moves while aiming, from its rest place (towards the middle and up).
    engine::Vector3 aimOffset{-0.09f, 0.05f, 0.02f};
    // Seconds to come fully to the aiming place.
    float aimTime = 0.15f;

    void Start() override;
    void LateUpdate() override;

    // The walker's jump and landing: a small lift, a heavier dip.
    void PlayJumpAnim();
    void PlayLandAnim();

    static void Describe(engine::FieldList<WeaponPivot> fields);

private:
    void RaiseHeldWeapon(engine::Transform& held, float dt) const;
    engine::Vector3 Bob(float dt, bool aiming);
    engine::Vector3 Sway(float dt);

    engine::Ref<FPSPlayer> player_;
    engine::Ref<FPSRigidBodyWalker> walker_;
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<SmoothMouseLook> look_;
    engine::Vector3 restPosition_{0.0f, 0.0f, 0.0f};
    engine::Quaternion restRotation_ = engine::Quaternion::identity;
    float bobPhase_ = 0.0f;
    float bobWeight_ = 0.0f;
    float lastYaw_ = 0.0f;
    float lastPitch_ = 0.0f;
    engine::Vector3 sway_{0.0f, 0.0f, 0.0f};
    float lastShot_ = 0.0f;
    float kick_ = 0.0f;
    float dip_ = 0.0f;
    float dipVelocity_ = 0.0f;
    float aim_ = 0.0f;
};

} // namespace game
