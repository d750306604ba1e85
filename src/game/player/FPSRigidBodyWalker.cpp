/*
 * Moves a player body by changing its rigidbody's velocity, with small direct shifts for steps and
 * posture. Update handles what follows the rendered frame: facing, sprint and crouch requests,
 * jumps and the eye height. FixedUpdate works in a fixed order: water, ground, breath, input and
 * obstacles, then forces, speeds and capsule height, so later stages can rely on flags set by
 * earlier ones. The two loops share state such as grounded, sprintActive and inputY, and one sees
 * the other's change on its next run. Trigger and collision callbacks feed in water, ladder and
 * slope contact between those runs.
 */
#include "game/player/FPSRigidBodyWalker.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClipCodec.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"
#include "game/player/InputControl.h"
#include "game/player/Ladder.h"
#include "game/player/SmoothMouseLook.h"
#include "game/weapons/WeaponPivot.h"
#include "game/weapons/WeaponBehavior.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Stick or key values up to this size count as no input. It is also the least forward input that
// allows a forward-only sprint.
constexpr float kInputDeadZone = 0.1f;
// Seconds after leaving the ground during which input still steers. After that the horizontal
// velocity simply carries on until the player is grounded, climbing or swimming again.
constexpr float kAirControlTime = 0.45f;
constexpr float kDrownDamageInterval = 1.75f;
constexpr const char* kWaterTag = "Water";
// Rises smaller than this are the floor's own unevenness, not a step.
constexpr float kStepSkin = 0.02f;
// Tap or hold, like the zoom: how long a press may last and still only toggle the sprint.
constexpr float kToggleOnlyDelay = 999.0f;
constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// The magnitude of the vertical pull, made positive because the jump formula takes its square
// root.
float Gravity() { return std::abs(engine::Physics::gravity().y); }

// Scenery and kinematic bodies: the simulation never moves them, so their transforms' change
// counts tell when they moved.
bool MovesOnlyWithItsTransform(const engine::Collider& collider)
{
    const engine::Rigidbody* body = collider.attachedRigidbody();
    return !body || body->isKinematic();
}

// Static and dynamic friction get the same value, so a body at rest and a sliding one meet the
// same resistance. The combine mode decides whether this value or the other surface's wins.
engine::PhysicMaterial Friction(float friction, engine::PhysicMaterialCombine combine)
{
    engine::PhysicMaterial material;
    material.dynamicFriction = friction;
    material.staticFriction = friction;
    material.frictionCombine = combine;
    return material;
}

} // namespace

// Looks up the components, checks the tunable fields and brings the capsule and body into their
// standing state. The lookups come before the early return because the camera and weapon links are
// set even when there is no body to move.
void FPSRigidBodyWalker::Start()
{
    body_ = gameObject().GetComponent<engine::Rigidbody>();
    capsule_ = gameObject().GetComponent<engine::CapsuleCollider>();
    input_ = gameObject().GetComponent<InputControl>();
    player_ = gameObject().GetComponent<FPSPlayer>();
    look_ = engine::GameObject::FindObjectOfType<SmoothMouseLook>();
    cameraControl_ = engine::GameObject::FindObjectOfType<CameraControl>();
    weaponPivot_ = gameObject().GetComponentInChildren<WeaponPivot>();
    // Without a body the walker only holds the movement state the weapon reads.
    if (!body_ || !capsule_) return;
    // A capsule no taller than its own diameter has no straight part left, and one taller than the
    // standing height would make crouching grow the player. With radius 0.5 and standing height 2,
    // values above 1 and up to 2 pass.
    if (crouchingCapsuleHeight <= 2.0f * capsule_->radius() || crouchingCapsuleHeight > standingCapsuleheight) {
        engine::Log::Error("FPSRigidBodyWalker on '{}': field 'crouchingCapsuleHeight' is {}, outside {}..{}; using "
                           "the standing height",
                           gameObject().name(), crouchingCapsuleHeight, 2.0f * capsule_->radius(),
                           standingCapsuleheight);
        crouchingCapsuleHeight = standingCapsuleheight;
    }
    // Contacts must not tip the capsule over. The heading is written straight to the transform in
    // Update instead.
    body_->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    capsule_->SetCenter(glm::vec3(0.0f));
    capsule_->SetHeight(standingCapsuleheight);
    capsuleRadius = capsule_->radius();
    capsuleCheckRadius = capsuleRadius * 0.9f;
    lowpos_ = transform().position().y;
    fallStartHeight_ = transform().position().y;
    staminaForSprintAmt = staminaForSprint;
    // Crouch changes camDampSpeed for a stand-up, so the configured value is kept here for
    // SmoothCamera to restore.
    baseCamDampSpeed_ = camDampSpeed;
    if (sprintMode < hold || sprintMode > both) {
        engine::Log::Error("FPSRigidBodyWalker on '{}': field 'sprintMode' is {}, not 0, 1 or 2; using 2",
                           gameObject().name(), sprintMode);
        sprintMode = both;
    }
    // Makes falling and the drag agree with the initial grounded flag, so that a player who starts
    // in the air gets a proper landing later.
    UpdateAirState(grounded);
}

float FPSRigidBodyWalker::FeetHeight() const { return transform().position().y - capsule_->height() * 0.5f; }

// Turns the smoothed input into a world direction of length one, or zero when there is hardly any
// input, since normalizing a zero vector gives no usable result. Callers tell the two apart by
// testing the length against 0.5. FixedUpdate calls it before smoothing, so the direction comes
// from the previous step's values.
glm::vec3 FPSRigidBodyWalker::MoveDirection() const
{
    const glm::vec3 local(inputXSmoothed, 0.0f, inputYSmoothed);
    if (glm::length(local) < 1e-4f) return glm::vec3(0.0f);
    return glm::normalize(glm::vec3(transform().rotation() * local));
}

// Tests whether a standing capsule would fit on the present feet position. The lower sphere is
// centred a full radius up but is only 0.9 of it wide, so with radius 0.5 it starts 0.05 above the
// feet and the floor itself does not count as an obstacle. The upper end reaches exactly the
// standing height.
bool FPSRigidBodyWalker::HasHeadroom() const
{
    const float radius = capsuleCheckRadius;
    const glm::vec3 feet = glm::vec3(transform().position()) - glm::vec3(0.0f, capsule_->height() * 0.5f, 0.0f);
    const glm::vec3 low = feet + glm::vec3(0.0f, capsuleRadius, 0.0f);
    const glm::vec3 high = feet + glm::vec3(0.0f, standingCapsuleheight - radius, 0.0f);
    return !engine::Physics::CheckCapsule(low, high, radius, kClipMask, engine::QueryTriggerInteraction::Ignore,
                                          {capsule_.get()});
}

void FPSRigidBodyWalker::Update()
{
    if (!body_ || !capsule_ || !input_) return;
    // Read again each frame so that a radius changed on the collider also reaches the ground
    // probe, the step test and the headroom test.
    capsuleRadius = capsule_->radius();
    capsuleCheckRadius = capsuleRadius * 0.9f;
    // The body turns only about the vertical axis, following the view's yaw.
    const float yaw = look_ ? look_->rotationX + look_->originalRotation.eulerAngles().y : transform().eulerAngles().y;
    const engine::Quaternion upright = engine::Quaternion::AngleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
    // A quaternion and its negative are the same rotation, so the dot product is compared by
    // magnitude. It is the cosine of half the angle between the two, which makes the tolerance
    // about 0.16 degrees; smaller turns leave the transform untouched.
    if (std::abs(std::abs(glm::dot(glm::quat(upright), glm::quat(transform().rotation()))) - 1.0f) > 1e-6f) {
        // The camera keeps its own world rotation; only the body turns.
        engine::Transform* camera = look_ && &look_->View() != &transform() ? &look_->View() : nullptr;
        const engine::Quaternion cameraRotation = camera ? camera->rotation() : engine::Quaternion::identity;
        transform().SetRotation(upright);
        if (camera) camera->SetRotation(cameraRotation);
    }

    // The order matters: Crouch stands the player up when a sprint is requested, and UpdateSprint
    // then finds crouched already cleared and can start the run in the same frame.
    UpdateSprintRequest();
    Crouch();
    UpdateSprint();

    const bool wasMoving = moving;
    moving = std::abs(input_->moveX) > 0.15f || std::abs(input_->moveY) > 0.15f;
    // The material is replaced only when moving flips, not in every frame.
    if (lowerMoveFriction && moving != wasMoving) {
        // Low friction lets the body glide while walking; high friction stops it without sliding.
        capsule_->SetMaterial(moving ? Friction(0.01f, engine::PhysicMaterialCombine::Minimum)
                                     : Friction(1.0f, engine::PhysicMaterialCombine::Maximum));
    }

    Jump();
    SmoothCamera();
}

// Eases the camera's local height towards midPos, which UpdatePosture sets in the fixed step.
// camHeightVelocity_ carries the easing speed from frame to frame, so a change of posture halfway
// bends the movement instead of restarting it.
void FPSRigidBodyWalker::SmoothCamera()
{
    // Only a camera hanging under the body follows the posture's eye height; a third-person
    // camera is placed by the camera component.
    if (!look_ || look_->View().parent() != &transform() || (cameraControl_ && cameraControl_->thirdPerson)) return;
    engine::Transform& view = look_->View();
    glm::vec3 local = view.localPosition();
    const float height = local.y;
    local.y = engine::Mathf::SmoothDamp(local.y, midPos, camHeightVelocity_, std::max(camDampSpeed, 1e-3f),
                                        engine::Time::deltaTime());
    // A camera at rest keeps its place without touching everything below it.
    if (local.y != height) view.SetLocalPosition(local);
    // The slower easing of a stand-up lasts until the camera is up.
    if (std::abs(local.y - standingCamHeight) < 0.01f) camDampSpeed = baseCamDampSpeed_;
}

// Turns button edges into a sprint request. A press flips the request; a release drops it if the
// button was down longer than the mode's limit. With sprintDelay 0.4 in the combined mode, a press
// of 0.2 seconds leaves the sprint on, while one of 0.8 seconds ends it on release. In hold mode
// the limit is zero.
void FPSRigidBodyWalker::UpdateSprintRequest()
{
    const bool held = input_->RunRequested();
    const float now = engine::Time::time();
    if (held && !sprintHeld_) {
        // A fresh press is a fresh request, whatever cancelled the last sprint.
        cancelSprint = false;
        sprintPressTime_ = now;
        sprintRequested_ = !sprintRequested_;
    } else if (!held && sprintHeld_) {
        const float toggleDelay = sprintMode == hold ? 0.0f : (sprintMode == toggle ? kToggleOnlyDelay : sprintDelay);
        if (now - sprintPressTime_ > toggleDelay) sprintRequested_ = false;
    }
    // sprintHeld_ is updated after the edge tests that compare against it. While cancelSprint
    // stays set the request is cleared every frame, and only a new press lifts it.
    sprintHeld_ = held;
    if (cancelSprint) sprintRequested_ = false;
}

// Answers whether a requested sprint may run right now, without changing anything. A missing
// player component counts as alive and not zoomed. The request itself survives a false answer, so
// a sprint interrupted by a zoom or a short drop resumes once the conditions hold again.
bool FPSRigidBodyWalker::SprintPossible() const
{
    const bool alive = !player_ || (player_->hitPoints >= 1.0f && !player_->restarting);
    const bool zoomed = player_ && player_->zoomed;
    const bool direction = forwardSprintOnly ? inputY > kInputDeadZone : moving;
    // With sprintRegenWait set, sprinting stays barred until sprintRegenTime has passed since the
    // stamina last ran out.
    const bool rested = !sprintRegenWait || engine::Time::time() - staminaOutTime_ > sprintRegenTime;
    const bool stamina = !limitedSprint || (staminaForSprintAmt > 0.0f && rested);
    return allowSprinting && alive && grounded && !crouched && !prone && !climbing && !swimming && !zoomed &&
           direction && stamina;
}

void FPSRigidBodyWalker::UpdateSprint()
{
    const bool wasSprinting = sprintActive;
    sprintActive = sprintRequested_ && SprintPossible();
    // Stamina is charged before canRun is derived, because running dry clears sprintActive within
    // this call. The end of the run is then noticed below in the same frame.
    UpdateStamina(engine::Time::deltaTime());
    canRun = sprintActive && moving && grounded;
    // No reload starts while running; the held weapon gets its chance to reload once the run ends.
    if (wasSprinting && !sprintActive && player_)
        if (WeaponBehavior* held = player_->WeaponBehaviorComponent.get()) held->CheckForReload();
}

// Stamina is counted in seconds: running drains one unit per second and resting restores one, up
// to staminaForSprint. A value of 5 therefore allows five seconds of running.
void FPSRigidBodyWalker::UpdateStamina(float step)
{
    if (!limitedSprint) return;
    if (sprintActive && moving) {
        staminaForSprintAmt -= step;
        if (staminaForSprintAmt > 0.0f) return;
        // Running dry also drops the request, so the player has to press again; otherwise the
        // sprint would flicker on and off as small amounts came back.
        staminaForSprintAmt = 0.0f;
        staminaOutTime_ = engine::Time::time();
        sprintRequested_ = false;
        sprintActive = false;
        return;
    }
    // The pause applies only after complete exhaustion, as staminaOutTime_ is set nowhere else. A
    // player who stops with some stamina left starts to recover at once.
    if (sprintRegenWait && engine::Time::time() - staminaOutTime_ <= sprintRegenTime) return;
    staminaForSprintAmt = std::min(staminaForSprint, staminaForSprintAmt + step);
}

// Crouch works as a toggle on the press edge, limited by crouchDelay between successful changes. A
// press refused for lack of headroom does not restart the delay, so the player can try again
// immediately.
void FPSRigidBodyWalker::Crouch()
{
    const bool held = input_->crouchHold;
    const bool press = held && !crouchHeld_;
    crouchHeld_ = held;
    const float now = engine::Time::time();
    if (allowCrouch && press && !swimming && !climbing && now - lastCrouchTime_ >= crouchDelay) {
        if (!crouched) {
            crouched = true;
            lastCrouchTime_ = now;
        } else if (HasHeadroom()) {
            crouched = false;
            // Standing up by the button eases the camera with this value until SmoothCamera sees
            // it reach standing height.
            camDampSpeed = 0.2f;
            lastCrouchTime_ = now;
        }
    }
    // Sprinting, climbing and swimming need an upright body, so they end the crouch without a
    // press. The button must be up, or holding it would compete with its use for moving down on
    // ladders and in water.
    if (!held && crouched && (sprintRequested_ || climbing || swimming) && HasHeadroom()) crouched = false;
}

void FPSRigidBodyWalker::Jump()
{
    const float now = engine::Time::time();
    // Re-arms the jump only while the button is up and some time after landing, so holding it down
    // gives one jump rather than a series.
    if (!input_->jumpHold && now - landStartTime > antiBunnyHopFactor) jumpBtn = true;
    if (!input_->jumpPress || !allowJumping || !jumpBtn) return;
    // Only a player with ground (or water) under the feet pushes off; the re-arm alone would allow
    // jumps in mid-air once the button is released.
    if (!grounded || crouched || prone || belowWater || (inWater && !canWaterJump) || climbing) return;
    // The landing delay is tested again because jumpBtn may have been re-armed in mid-air, before
    // the landing set landStartTime. Slopes that are too steep give no push-off, except in water.
    if (now - landStartTime <= antiBunnyHopFactor || (rayTooSteep && !inWater)) return;

    PlayAtCamera(jumpSnd);
    CameraTrigger("CamJump");
    if (weaponPivot_) weaponPivot_->PlayJumpAnim();
    glm::vec3 velocity = body_->velocity();
    // A downward speed left from a slope or a small drop would otherwise eat part of the jump.
    velocity.y = std::max(velocity.y, 0.0f);
    body_->SetVelocity(velocity);
    // sqrt(2 * h * g) is the launch speed that reaches height h, so jumpSpeed acts as a height
    // here. With 4 and gravity 9.81 it gives about 8.86 units per second. ApplyGravity adds a
    // further pull during the flight, which keeps the real peak below that height.
    body_->AddForce(glm::vec3(0.0f, std::sqrt(2.0f * jumpSpeed * Gravity()), 0.0f), engine::ForceMode::VelocityChange);
    jumping = true;
    jumpBtn = false;
    // The air state is entered at once rather than at the next ground probe, so nothing in between
    // treats the player as standing. ProbeGround records the start of a fall only when grounded
    // was still true, hence the time and height are stored here.
    grounded = false;
    airStartTime_ = now;
    fallStartHeight_ = transform().position().y;
    UpdateAirState(false);
}

// Plays a one-shot sound from the audio source on the camera's object. Without a clip, a view or a
// source it stays silent.
void FPSRigidBodyWalker::PlayAtCamera(const std::shared_ptr<const engine::AudioClip>& clip) const
{
    if (!clip || !look_) return;
    if (auto* source = look_->View().gameObject().GetComponent<engine::AudioSource>()) source->PlayOneShot(clip);
}

void FPSRigidBodyWalker::CameraTrigger(const char* trigger) const
{
    if (!look_) return;
    if (auto* animator = look_->View().gameObject().GetComponent<engine::Animator>()) {
        // Resets the playback speed first, so that the triggered animation runs at its normal pace
        // whatever speed was left on the animator.
        animator->speed = 1.0f;
        animator->SetTrigger(trigger);
    }
}

// Decides grounded for the step and handles the two changes that follow from it: leaving the
// ground, which starts the record of the fall, and landing, which ends it. Climbing, swimming and
// a recent step count as ground even when the probe finds nothing.
void FPSRigidBodyWalker::ProbeGround()
{
    const glm::vec3 position = transform().position();
    const float probeRadius = capsuleCheckRadius * 0.9f;
    // The sphere starts at the body's centre and must end kGroundSkin below the feet. With height
    // 2 and radius 0.5 the probe radius is 0.405, so it travels 0.595 plus the skin.
    const float reach = capsule_->height() * 0.5f - probeRadius + kGroundSkin;
    engine::RaycastHit hit;
    // While a jump still rises the floor it left is no landing.
    const bool rising = jumping && body_->velocity().y > 0.0f;
    bool hitGround = false;
    // This shortcut skips the cast and leaves hit empty. It is allowed only while not falling,
    // because the landing code further down reads hit.point and runs only when falling is set.
    if (!rising && !falling && StillOnLastGround(position, probeRadius, reach)) {
        hitGround = true;
    } else if (!rising) {
        hitGround = engine::Physics::SphereCast(position, probeRadius, kDown, hit, reach, kClipMask,
                                                engine::QueryTriggerInteraction::Ignore, {capsule_.get()});
        const bool placed = hitGround && MovesOnlyWithItsTransform(*hit.collider);
        // A miss or a body moved by the simulation is stored as null, which forces a new cast next
        // time.
        lastGround_ = {placed ? hit.collider : nullptr, placed ? hit.collider->transform().changeCount() : 0, position,
                       probeRadius, reach};
    }
    const bool wasGrounded = grounded;
    const float now = engine::Time::time();
    grounded = hitGround || climbing || swimming || now - lastStepTime < kStepGroundedTime;
    if (!grounded) {
        if (wasGrounded) {
            airStartTime_ = now;
            fallStartHeight_ = position.y;
            UpdateAirState(false);
        }
        // The fall is measured from the highest point reached, so the rising part of a jump adds
        // to the drop.
        fallStartHeight_ = std::max(fallStartHeight_, position.y);
        fallingDistance = fallStartHeight_ - position.y;
        return;
    }
    if (!falling) return;
    // Landing.
    landState = true;
    jumping = false;
    landStartTime = now;
    CameraTrigger("CamLand");
    if (weaponPivot_) weaponPivot_->PlayLandAnim();
    // Measured to where the body comes to rest on the ground found, not to where a fast fall has
    // carried it within this step.
    const float restingHeight = hitGround ? hit.point.y + capsule_->height() * 0.5f : position.y;
    // With a peak of 12, ground at 3 and a capsule of height 2, the body comes to rest at 4 and
    // the fall counts as 8.
    const float fallHeight = fallStartHeight_ - restingHeight;
    if (fallHeight > fallDamageThreshold && !inWater) CalculateFallingDamage(fallHeight);
    fallingDistance = 0.0f;
    UpdateAirState(true);
}

// True when a repeated cast would have the same outcome: the same origin, radius and reach, and
// ground that is still enabled, solid, on a tested layer and unmoved. The exact float comparison
// is intended, since any movement at all calls for a new cast.
bool FPSRigidBodyWalker::StillOnLastGround(const glm::vec3& origin, float radius, float reach) const
{
    const engine::Collider* ground = lastGround_.ground.get();
    return ground && origin == lastGround_.origin && radius == lastGround_.radius && reach == lastGround_.reach &&
           ground->isActiveAndEnabled() && !ground->isTrigger() && MovesOnlyWithItsTransform(*ground) &&
           (kClipMask >> ground->gameObject().layer() & 1) != 0 &&
           ground->transform().changeCount() == lastGround_.groundChange;
}

// Damage grows with the whole fall, not just the part above the threshold. With a threshold of 5
// and a multiplier of 2, a fall of 8 costs 16. A multiplier of zero or less turns fall damage off.
void FPSRigidBodyWalker::CalculateFallingDamage(float fallHeight)
{
    if (fallDamageMultiplier <= 0.0f || !player_) return;
    player_->ApplyDamage(fallHeight * fallDamageMultiplier, -1, nullptr, false, KillType::Melee);
}

// The one place that sets falling, which ProbeGround uses to recognise a landing, together with
// the drag that belongs to each state.
void FPSRigidBodyWalker::UpdateAirState(bool isGround)
{
    falling = !isGround;
    if (body_) {
        // Linear drag stays off in the air: drag 2 would cut a jump to barely 1.2 units and make
        // the jump height and fall heights depend on air time rather than on the jump speed.
        body_->SetDrag(0.0f);
        body_->SetAngularDrag(isGround ? 0.0f : 2.0f);
    }
    // Leaving the ground keeps the view; a landing always brings it back to first person.
    if (isGround && cameraControl_) cameraControl_->thirdPerson = false;
}

// Casts a thin capsule from the middle of the body along the movement. With height 2 and radius
// 0.5 its lowest point is about 0.34 below the centre, so obstacles up to roughly 0.66 above the
// feet pass beneath it and are left to ClimbStep. Loose bodies do not block a grounded player. In
// the first half second of a fall any hit blocks, and later none does.
bool FPSRigidBodyWalker::ForwardBlocked(const glm::vec3& moveDirection) const
{
    if (glm::length(moveDirection) < 0.5f) return false;
    const glm::vec3 position = transform().position();
    const float above = (crouched ? 0.5f : 0.75f) * capsuleCheckRadius;
    const glm::vec3 low = position - glm::vec3(0.0f, 0.3f * capsuleCheckRadius, 0.0f);
    const glm::vec3 high = position + glm::vec3(0.0f, above, 0.0f);
    const float distance = 0.5f + 0.2f * playerHeightMod;
    engine::RaycastHit hit;
    if (!engine::Physics::CapsuleCast(low, high, capsuleCheckRadius * 0.45f, moveDirection, hit, distance, kClipMask,
                                      engine::QueryTriggerInteraction::Ignore, {capsule_.get()}))
        return false;
    const bool loose = hit.collider && hit.collider->attachedRigidbody();
    const bool recentlyLeftGround = !grounded && engine::Time::time() - airStartTime_ < 0.5f;
    return (grounded && !loose) || recentlyLeftGround;
}

// Keeps track of a climb that may take several fixed steps. stepDelay only separates one finished
// climb from the next; while steppingUp_ is set, lifts follow each other without waiting.
// lastStepTime lets ProbeGround treat the raised body as grounded, so a climb does not turn into a
// fall.
void FPSRigidBodyWalker::ClimbStep(const glm::vec3& moveDirection)
{
    const float now = engine::Time::time();
    const bool canStart = steppingUp_ || now - stepEndTime_ >= stepDelay;
    const bool able = canStart && grounded && !climbing && !swimming && glm::length(moveDirection) > 0.5f;
    if (able && LiftOntoStep(moveDirection)) {
        steppingUp_ = true;
        lastStepTime = now;
    } else if (steppingUp_) {
        steppingUp_ = false;
        stepEndTime_ = now;
    }
}

bool FPSRigidBodyWalker::LiftOntoStep(const glm::vec3& moveDirection)
{
    const glm::vec3 position = transform().position();
    const float feet = FeetHeight();
    // An edge in the way at the feet...
    engine::RaycastHit edge;
    // The ray starts slightly above the feet so that the floor being walked on is not taken for an
    // edge. It runs from the body's axis, so it reaches stepDist beyond the capsule's side.
    const glm::vec3 low(position.x, feet + kStepSkin * 2.0f, position.z);
    if (!engine::Physics::Raycast(low, moveDirection, edge, capsuleRadius + stepDist, kClipMask,
                                  engine::QueryTriggerInteraction::Ignore, {capsule_.get()}))
        return false;
    // Loose objects are pushed, and slopes walked up, rather than stepped onto.
    if (edge.collider && edge.collider->attachedRigidbody()) return false;
    if (engine::Vector3::Angle(edge.normal, kUp) <= slopeLimit) return false;
    // ...with a top low enough to stand on, just past the edge.
    engine::RaycastHit top;
    // Moved a little past the edge, so the downward ray lands on the top and not on the vertical
    // face. Its length ends at foot level, so ground lower than the feet is not found.
    const glm::vec3 pastEdge = glm::vec3(edge.point) + moveDirection * (capsuleRadius * 0.2f);
    const glm::vec3 above(pastEdge.x, feet + maxStepHeight + kStepSkin, pastEdge.z);
    if (!engine::Physics::Raycast(above, kDown, top, maxStepHeight + kStepSkin, kClipMask,
                                  engine::QueryTriggerInteraction::Ignore, {capsule_.get()}))
        return false;
    const float rise = top.point.y - feet;
    if (rise <= kStepSkin || rise > maxStepHeight) return false;
    // The raised capsule must fit.
    const float lift = std::min(stepHeight, rise + kStepSkin);
    const glm::vec3 raisedFeet(position.x, feet + lift, position.z);
    const float radius = capsuleCheckRadius;
    if (engine::Physics::CheckCapsule(raisedFeet + glm::vec3(0.0f, capsuleRadius + kStepSkin, 0.0f),
                                      raisedFeet + glm::vec3(0.0f, capsule_->height() - radius, 0.0f), radius,
                                      kClipMask, engine::QueryTriggerInteraction::Ignore, {capsule_.get()}))
        return false;
    transform().SetPosition(position + glm::vec3(0.0f, lift, 0.0f));
    glm::vec3 velocity = body_->velocity();
    // A downward speed would undo the lift in the following physics step.
    velocity.y = std::max(velocity.y, 0.0f);
    body_->SetVelocity(velocity);
    return true;
}

// Sets rayTooSteep when the ground below exceeds slopeLimit and the ground ahead is not lower, so
// walking down a steep slope stays possible. Without a movement direction both rays hit the same
// point and the equal heights count as too steep, which also stops a jump from a standstill there.
void FPSRigidBodyWalker::CheckSteepSlope(const glm::vec3& moveDirection)
{
    const glm::vec3 position = transform().position();
    engine::RaycastHit under;
    if (!engine::Physics::Raycast(position, glm::vec3(0.0f, -1.0f, 0.0f), under, rayCastHeight, kClipMask,
                                  engine::QueryTriggerInteraction::Ignore, {capsule_.get()})) {
        rayTooSteep = false;
        return;
    }
    if (engine::Vector3::Angle(under.normal, glm::vec3(0.0f, 1.0f, 0.0f)) <= slopeLimit || inWater) {
        rayTooSteep = false;
        return;
    }
    engine::RaycastHit ahead;
    const bool found = engine::Physics::Raycast(position + moveDirection * capsuleCheckRadius, glm::vec3(0.0f, -1.0f, 0.0f),
                                                ahead, rayCastHeight, kClipMask, engine::QueryTriggerInteraction::Ignore,
                                                {capsule_.get()});
    rayTooSteep = found && ahead.point.y >= under.point.y;
}

void FPSRigidBodyWalker::FixedUpdate()
{
    if (!body_ || !capsule_ || !input_) return;
    const float step = engine::Time::deltaTime();
    // Water comes first because ProbeGround counts swimming as grounded and skips fall damage in
    // water, and UpdateDrowning needs the fresh holdingBreath.
    UpdateWater();
    ProbeGround();
    UpdateDrowning();

    const bool restarting = player_ && player_->restarting;
    inputY = std::abs(input_->moveY) > kInputDeadZone ? input_->moveY : 0.0f;
    inputX = std::abs(input_->moveX) > kInputDeadZone ? input_->moveX : 0.0f;
    if (restarting || (prone && look_ && look_->inputY > 25.0f)) inputX = inputY = 0.0f;

    // The share of the remaining gap closed in this step, capped at one so that a long step cannot
    // overshoot. With a speed of 6 and a step of 0.02 it is 0.12.
    const float lerp = std::min(1.0f, step * (swimming ? 3.0f : InputLerpSpeed));
    const glm::vec3 direction = MoveDirection();
    ClimbStep(direction);
    // Only a push ahead is held back by a blocked way; without one there is nothing to cast for.
    if (!climbing && inputY > 0.0f && ForwardBlocked(direction)) inputY = 0.0f;
    inputXSmoothed = engine::Mathf::Lerp(inputXSmoothed, inputX, lerp);
    inputYSmoothed = engine::Mathf::Lerp(inputYSmoothed, inputY, lerp);
    // Full input on both axes has a length of about 1.41, so diagonal movement would be faster
    // than straight. A diagonalStrafeAmt of 0.707 would bring it back to 1.
    limitStrafeSpeed = std::abs(inputX) > 0.5f && std::abs(inputY) > 0.5f ? diagonalStrafeAmt : 1.0f;
    CheckSteepSlope(direction);

    ApplyGravity();
    ApplyGroundControl();
    UpdateSpeeds(step);
    UpdatePosture(step);
}

// Adds a second pull on top of the engine's own gravity, which makes jumps and falls quicker.
// Multiplying by the mass gives the same acceleration to a body of any weight. On ladders and in
// water both are off, leaving vertical movement to ApplyGroundControl.
void FPSRigidBodyWalker::ApplyGravity()
{
    body_->SetUseGravity(!climbing && !swimming);
    const bool lowOnGround = (crouched || prone) && grounded;
    if (!climbing && !swimming && !lowOnGround) body_->AddForce(engine::Physics::gravity() * body_->mass());
    glm::vec3 velocity = body_->velocity();
    if (velocity.y > verticalSpeedLimit || velocity.y < -500.0f) {
        velocity.y = std::clamp(velocity.y, -500.0f, verticalSpeedLimit);
        body_->SetVelocity(velocity);
    }
}

void FPSRigidBodyWalker::ApplyGroundControl()
{
    const bool alive = !player_ || player_->hitPoints >= 1.0f;
    const bool restarting = player_ && player_->restarting;
    // Runs before the early returns, so the view is switched off on death or restart and on again
    // afterwards.
    if (look_ && look_->enabled() != (alive && !restarting)) look_->SetEnabled(alive && !restarting);
    const bool inControl = grounded || climbing || swimming || engine::Time::time() - airStartTime_ <= kAirControlTime;
    if (!alive || restarting || !inControl) return;
    // Both tests must agree: the rays see an uphill slope and the capsule's contacts show the body
    // has already climbed on it. Steering then stops and gravity can take the body back down.
    if (rayTooSteep && capsuleTooSteep && !climbing && !swimming) return;

    const glm::vec3 local(inputXSmoothed * limitStrafeSpeed, 0.0f, inputYSmoothed * limitStrafeSpeed);
    // Running covers ground faster than walking by the ratio of their speeds.
    const float run = sprintActive && walkSpeed > 0.0f ? sprintSpeed / walkSpeed : 1.0f;
    // Full forward input walks at 2 units per second. With walkSpeed 4 and sprintSpeed 9 the ratio
    // is 2.25, so running reaches 4.5.
    const glm::vec3 target = glm::vec3(transform().rotation() * local) * 2.0f * run;
    const glm::vec3 velocity = body_->velocity();
    glm::vec3 change = target - velocity;
    change.x = std::clamp(change.x, -maxVelocityChange, maxVelocityChange);
    change.z = std::clamp(change.z, -maxVelocityChange, maxVelocityChange);
    // Vertical speed is left alone on foot, so that gravity and jumps are not cancelled by the
    // steering.
    change.y = 0.0f;
    if (climbing || swimming) {
        float vertical = 0.0f;
        if (input_->jumpHold)
            vertical = climbSpeed * 0.75f;
        else if (input_->crouchHold)
            vertical = -climbSpeed * 0.75f;
        else if (std::abs(inputY) > 0.1f) {
            // On a ladder forward climbs; in water the view's pitch decides up or down.
            const float pitch = look_ ? look_->inputY : 0.0f;
            vertical = climbing ? verticalSpeedAmt * engine::Mathf::Sign(inputY)
                                : verticalSpeedAmt * std::sin(pitch * engine::Mathf::Deg2Rad) * engine::Mathf::Sign(inputY);
        }
        // Drives the vertical speed to the wanted value. With no vertical input that value is
        // zero, so a climber or swimmer stays at the same height. In water a pitch of 30 degrees
        // gives half of verticalSpeedAmt.
        change.y = std::clamp(vertical - velocity.y, -jumpSpeed, jumpSpeed);
    }
    body_->AddForce(change, engine::ForceMode::VelocityChange);
}

// Moves speed and its multipliers gradually towards their targets. Going from 4 to 9 at 12 units
// per second squared takes about 0.4 seconds. The dead band of 0.1 means speed may settle just
// short of its target.
void FPSRigidBodyWalker::UpdateSpeeds(float step)
{
    const float target = sprintActive ? sprintSpeed : (swimming ? swimSpeed : walkSpeed * moveSpeedMult);
    if (std::abs(speed - target) > 0.1f) speed = engine::Mathf::MoveTowards(speed, target, (sprintActive ? 12.0f : 16.0f) * step);
    // Each multiplier moves by at most one per second, so slowing from 1 to 0.6 takes 0.4 seconds,
    // and so does the return.
    const auto ease = [step](float& amount, bool active, float percentage) {
        amount = engine::Mathf::MoveTowards(amount, active ? percentage : 1.0f, step);
    };
    ease(zoomSpeedAmt, zoomSpeed, zoomSpeedPercentage);
    ease(crouchSpeedAmt, crouched, crouchSpeedPercentage);
    ease(proneSpeedAmt, prone, proneSpeedPercentage);
    ease(speedAmtY, inputY < 0.0f, backwardSpeedPercentage);
    ease(speedAmtX, inputX != 0.0f && inputY == 0.0f, strafeSpeedPercentage);
}

// Sets the eye height for SmoothCamera and moves the capsule towards the height of the posture.
// Prone and dead players take their height at once, crouching and standing change over time. With
// playerHeightMod 0, shrinking from 2 to 1.25 at 4 units per second takes about 0.19 seconds. Room
// for growing is not checked here; Crouch does that before it clears crouched.
void FPSRigidBodyWalker::UpdatePosture(float step)
{
    if (engine::Time::timeSinceLevelLoad() < 0.5f) return;
    const float k = 1.0f + playerHeightMod / 2.24f;
    const bool dead = player_ && player_->hitPoints < 1.0f;
    const float height = capsule_->height();
    float next = height;
    if (prone || dead) {
        midPos = proneCamHeight;
        next = crouchingCapsuleHeight / 1.15f;
    } else if (crouched) {
        midPos = crouchingCamHeight;
        next = std::max(crouchingCapsuleHeight, height - 4.0f * k * step);
    } else {
        midPos = standingCamHeight;
        const bool thirdPerson = cameraControl_ && cameraControl_->thirdPerson;
        next = std::min(standingCapsuleheight, height + 4.0f * (thirdPerson ? 2.0f : 0.9f) * k * step);
    }
    if (next == height) return;
    capsule_->SetHeight(next);
    // The capsule changes about its centre; on the ground the body shifts so the feet stay put.
    if (grounded) transform().SetPosition(glm::vec3(transform().position()) + glm::vec3(0.0f, (next - height) * 0.5f, 0.0f));
}

// Turns the view, and through Update the body, towards a point. A point straight above or below
// gives no heading and is ignored. rotationX is relative to the original yaw, which Update adds
// back: from 350 with a target of 10 it becomes 20, and 370 is the same heading as 10.
void FPSRigidBodyWalker::FaceTowards(const glm::vec3& point)
{
    const glm::vec3 to = point - glm::vec3(transform().position());
    if (!look_ || glm::length(glm::vec2(to.x, to.z)) < 1e-4f) return;
    const float yaw = std::atan2(to.x, to.z) * engine::Mathf::Rad2Deg;
    look_->rotationX = engine::Mathf::DeltaAngle(look_->originalRotation.eulerAngles().y, yaw);
}

// Remembers the water volume entered and passes ladder contacts on by the name of the marker
// object. Anything else without a Ladder above it is ignored.
void FPSRigidBodyWalker::OnTriggerEnter(engine::Collider& other)
{
    if (other.gameObject().CompareTag(kWaterTag)) water_ = &other;
    Ladder* ladder = other.GetComponentInParent<Ladder>();
    if (!ladder) return;
    const std::string& marker = other.gameObject().name();
    if (marker == "po2") {
        if (OnLadderGround)
            ladder->SetPlayerPo(*this);
        else
            ladder->setPlayer(*this);
    } else if (marker == "po") {
        if (!OnLadderGround) {
            climbing = false;
            OnLadderGround = true;
            jumpBtn = false;
            // A landing time in the future holds back jumping for longer. With antiBunnyHopFactor
            // 0.35 the jump is available again 0.6 seconds after leaving the ladder.
            landStartTime = engine::Time::time() + 0.25f;
            noClimbingSfx = false;
        } else {
            OnLadderGround = false;
        }
    }
}

void FPSRigidBodyWalker::OnTriggerStay(engine::Collider& other)
{
    // At the ladder foot, pulling back keeps the player off the rungs.
    if (other.gameObject().name() == "po" && other.GetComponentInParent<Ladder>()) OnLadderGround = inputY < -0.1f;
}

void FPSRigidBodyWalker::OnTriggerExit(engine::Collider& other)
{
    // Only the volume currently remembered is cleared, so leaving one pool after entering an
    // overlapping one keeps the player in the water.
    if (water_.get() == &other) water_ = nullptr;
}

// Compares four heights on the body with the top of the volume's bounds, so the surface is treated
// as flat. With height 2 and radius 0.5 the player wades from the first contact, swims in water
// deeper than 1 and is below the surface past 1.5. Breath depends on the camera's height instead,
// or on midPos without a view.
void FPSRigidBodyWalker::UpdateWater()
{
    if (!water_) {
        inWater = swimming = belowWater = holdingBreath = false;
        return;
    }
    const float surface = water_->bounds().max().y;
    const float centre = transform().position().y;
    const float head = look_ ? look_->View().position().y : centre + midPos;
    inWater = FeetHeight() < surface;
    swimming = centre < surface;
    belowWater = centre + capsuleRadius < surface;
    holdingBreath = head < surface;
}

// Both timers are reset while the head is out of the water, so a dive starts with full breath.
// With holdBreathDuration 15, drowning is set after 10 seconds, the first damage comes at 15 and
// the next at 16.75. The gasp plays only when surfacing after drowning was set.
void FPSRigidBodyWalker::UpdateDrowning()
{
    const float now = engine::Time::time();
    if (!holdingBreath) {
        if (drowning) {
            PlayAtCamera(gaspSnd);
            drowning = false;
        }
        breathStartTime_ = now;
        lastDrownDamageTime_ = now;
        return;
    }
    const float held = now - breathStartTime_;
    drowning = held >= holdBreathDuration / 1.5f;
    if (held >= holdBreathDuration && now - lastDrownDamageTime_ >= kDrownDamageInterval) {
        lastDrownDamageTime_ = now;
        if (player_) player_->ApplyDamage(drownDamage, -1, nullptr, false, KillType::Melee);
    }
}

void FPSRigidBodyWalker::OnCollisionStay(const engine::Collision& collision)
{
    if (!capsule_) return;
    const float bottom = FeetHeight();
    for (const engine::ContactPoint& contact : collision.contacts) {
        // Only contacts around the rounded lower end matter; walls touching the sides say nothing
        // about the slope underfoot.
        if (contact.point.y >= bottom + capsuleCheckRadius) continue;
        lowpos_ = std::min(lowpos_, contact.point.y);
        const bool steep = engine::Vector3::Angle(contact.normal, glm::vec3(0.0f, 1.0f, 0.0f)) > slopeLimit;
        // lowpos_ is the lowest contact since the last exit. The slope counts as too steep once
        // the feet are more than 0.2 above it: from a lowest contact at 0 that happens when they
        // pass 0.2. Small bumps therefore do not stop the player.
        capsuleTooSteep = steep && !inWater && lowpos_ < bottom - 0.2f;
    }
}

void FPSRigidBodyWalker::OnCollisionExit(const engine::Collision&)
{
    capsuleTooSteep = false;
    // Reset to the body's centre, which lies above the feet, so that the next contact near the
    // feet replaces it.
    lowpos_ = transform().position().y;
}

// Ties field names to the members that hold the settings. The strings repeat the members' own
// spelling, including the uneven capitals in InputLerpSpeed and standingCapsuleheight, and Start's
// error messages quote the same names.
void FPSRigidBodyWalker::Describe(engine::FieldList<FPSRigidBodyWalker> fields)
{
    fields.Field("walkSpeed", &FPSRigidBodyWalker::walkSpeed)
        .Field("sprintSpeed", &FPSRigidBodyWalker::sprintSpeed)
        .Field("swimSpeed", &FPSRigidBodyWalker::swimSpeed)
        .Field("jumpSpeed", &FPSRigidBodyWalker::jumpSpeed)
        .Field("climbSpeed", &FPSRigidBodyWalker::climbSpeed)
        .Field("InputLerpSpeed", &FPSRigidBodyWalker::InputLerpSpeed)
        .Field("allowJumping", &FPSRigidBodyWalker::allowJumping)
        .Field("allowCrouch", &FPSRigidBodyWalker::allowCrouch)
        .Field("holdBreathDuration", &FPSRigidBodyWalker::holdBreathDuration)
        .Field("drownDamage", &FPSRigidBodyWalker::drownDamage)
        .Field("slopeLimit", &FPSRigidBodyWalker::slopeLimit)
        .Field("fallDamageThreshold", &FPSRigidBodyWalker::fallDamageThreshold)
        .Field("fallDamageMultiplier", &FPSRigidBodyWalker::fallDamageMultiplier)
        .Field("antiBunnyHopFactor", &FPSRigidBodyWalker::antiBunnyHopFactor)
        .Field("crouchDelay", &FPSRigidBodyWalker::crouchDelay)
        .Field("standingCamHeight", &FPSRigidBodyWalker::standingCamHeight)
        .Field("crouchingCamHeight", &FPSRigidBodyWalker::crouchingCamHeight)
        .Field("standingCapsuleheight", &FPSRigidBodyWalker::standingCapsuleheight)
        .Field("crouchingCapsuleHeight", &FPSRigidBodyWalker::crouchingCapsuleHeight)
        .Field("maxVelocityChange", &FPSRigidBodyWalker::maxVelocityChange)
        .Field("forwardSprintOnly", &FPSRigidBodyWalker::forwardSprintOnly)
        .Field("allowSprinting", &FPSRigidBodyWalker::allowSprinting)
        .Field("sprintMode", &FPSRigidBodyWalker::sprintMode)
        .Field("sprintDelay", &FPSRigidBodyWalker::sprintDelay)
        .Field("limitedSprint", &FPSRigidBodyWalker::limitedSprint)
        .Field("sprintRegenWait", &FPSRigidBodyWalker::sprintRegenWait)
        .Field("sprintRegenTime", &FPSRigidBodyWalker::sprintRegenTime)
        .Field("staminaForSprint", &FPSRigidBodyWalker::staminaForSprint)
        .Field("maxStepHeight", &FPSRigidBodyWalker::maxStepHeight)
        .Field("stepHeight", &FPSRigidBodyWalker::stepHeight)
        .Field("stepDelay", &FPSRigidBodyWalker::stepDelay)
        .Field("stepDist", &FPSRigidBodyWalker::stepDist)
        .Field("camDampSpeed", &FPSRigidBodyWalker::camDampSpeed)
        .Field("capsuleRadius", &FPSRigidBodyWalker::capsuleRadius)
        .Field("jumpSnd", &FPSRigidBodyWalker::jumpSnd)
        .Field("gaspSnd", &FPSRigidBodyWalker::gaspSnd);
}

} // namespace game
