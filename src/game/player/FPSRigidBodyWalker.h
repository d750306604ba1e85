#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

#include <cstdint>
#include <memory>

namespace engine {
class AudioClip;
class CapsuleCollider;
class Collider;
class Rigidbody;
struct Collision;
} // namespace engine

namespace game {

class CameraControl;
class FPSPlayer;
class InputControl;
class SmoothMouseLook;
class WeaponPivot;

// Drives the player's rigid body and capsule from the input: walking, crouching, jumping, landing
// with fall damage, water and drowning, ladders; and holds the movement state the weapon reads.
//
// The player's position is the centre of the capsule (the collider has no offset), so the feet
// are half the capsule height below it. Every probe below is placed relative to that centre.
class FPSRigidBodyWalker : public engine::Behaviour {
public:
    // Layers the body stands on and bumps into: all but the player's own body, hit volume and water.
    static constexpr int kClipMask = ~((1 << 8) | (1 << 11) | (1 << 18));
    // How far below the capsule's bottom ground still counts as under the feet.
    static constexpr float kGroundSkin = 0.1f;
    // After a step-up the body may hang clear of the floor this long and still count as grounded.
    static constexpr float kStepGroundedTime = 0.3f;

    enum sprintType { hold = 0, toggle = 1, both = 2 };

    float walkSpeed = 4.0f;
    float sprintSpeed = 9.0f;
    float swimSpeed = 4.0f;
    float jumpSpeed = 4.0f;
    float climbSpeed = 4.0f;
    float moveSpeedMult = 1.0f;
    float InputLerpSpeed = 12.0f;
    float diagonalStrafeAmt = 0.7071f;
    float backwardSpeedPercentage = 0.6f;
    float crouchSpeedPercentage = 0.55f;
    float proneSpeedPercentage = 0.45f;
    float strafeSpeedPercentage = 0.8f;
    float zoomSpeedPercentage = 0.6f;
    bool allowSprinting = true;
    // Hold runs while the sprint input is held, toggle starts and stops with each press, both
    // toggles on a tap and runs only while held when held longer than sprintDelay.
    int sprintMode = both;
    float sprintDelay = 0.4f;
    // Sprinting spends stamina: staminaForSprint seconds of it, refilled at one second per second
    // of not sprinting; once it has run out, sprintRegenWait holds the refill off for
    // sprintRegenTime seconds.
    bool limitedSprint = true;
    bool sprintRegenWait = true;
    float sprintRegenTime = 3.0f;
    float staminaForSprint = 5.0f;
    float staminaForSprintAmt = 5.0f;
    // Steps up to maxStepHeight are climbed by lifting the body at most stepHeight per physics
    // step; one is looked for stepDist ahead of the capsule, and stepDelay after the last one.
    float maxStepHeight = 0.8f;
    float stepHeight = 0.17f;
    float stepDelay = 0.1f;
    float stepDist = 0.3f;
    float lastStepTime = -10.0f;
    bool allowJumping = true;
    bool allowCrouch = true;
    bool lowerGunForSwim = true;
    float holdBreathDuration = 15.0f;
    float drownDamage = 7.0f;
    float slopeLimit = 40.0f;
    bool lowerMoveFriction = true;
    float verticalSpeedLimit = 9.0f;
    bool canWaterJump = true;
    float fallDamageThreshold = 5.5f;
    float fallDamageMultiplier = 2.0f;
    float verticalSpeedAmt = 4.0f;
    float antiBunnyHopFactor = 0.35f;
    float midPos = 0.9f;
    float crouchDelay = 0.57f;
    float eyeHeight = -0.4f;
    float standingCamHeight = 0.89f;
    float crouchingCamHeight = 0.45f;
    float proneCamHeight = -0.2f;
    float standingCapsuleheight = 2.0f;
    float crouchingCapsuleHeight = 1.25f;
    float capsuleCastHeight = 0.75f;
    float capsuleCastDist = 0.4f;
    float rayCastHeight = 2.6f;
    float capsuleCheckRadius = 0.5f;
    float maxVelocityChange = 5.0f;
    float playerHeightMod = 0.0f;
    float camDampSpeed = 0.1f;
    std::shared_ptr<const engine::AudioClip> jumpSnd;
    std::shared_ptr<const engine::AudioClip> gaspSnd;

    bool sprintActive = false;
    // Reloads may go on while sprinting.
    bool sprintReload = false;
    bool cancelSprint = false;
    // Running right now: sprinting on the ground with the legs moving.
    bool canRun = false;
    bool moving = false;
    bool prone = false;
    bool proneMove = false;
    bool crouched = false;
    bool grounded = true;
    bool jumping = false;
    bool falling = false;
    bool landState = false;
    float fallingDistance = 0.0f;
    bool climbing = false;
    bool swimming = false;
    bool inWater = false;
    // The head is below a water surface.
    bool holdingBreath = false;
    bool belowWater = false;
    bool drowning = false;
    bool hideWeapon = false;
    bool holdingObject = false;
    bool lowerGunForClimb = false;
    bool forwardSprintOnly = true;
    bool zoomSpeed = false;
    bool rayTooSteep = false;
    bool capsuleTooSteep = false;
    bool OnLadderGround = false;
    bool noClimbingSfx = false;
    bool jumpBtn = true;
    float landStartTime = -10.0f;
    float inputX = 0.0f;
    float inputY = 0.0f;
    float inputXSmoothed = 0.0f;
    float inputYSmoothed = 0.0f;
    float limitStrafeSpeed = 1.0f;
    float speed = 4.0f;
    float crouchSpeedAmt = 1.0f;
    float proneSpeedAmt = 1.0f;
    float zoomSpeedAmt = 1.0f;
    float speedAmtX = 1.0f;
    float speedAmtY = 1.0f;
    // Radius of the player's capsule; melee casts are a fraction of it.
    float capsuleRadius = 0.5f;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    // Applies the damage of a fall of `fallHeight` units.
    void CalculateFallingDamage(float fallHeight);
    void UpdateAirState(bool isGround);

    engine::Rigidbody* body() const { return body_.get(); }
    engine::CapsuleCollider* capsule() const { return capsule_.get(); }
    // Turns the view's yaw toward a point, as a ladder does.
    void FaceTowards(const glm::vec3& point);
    // True when the standing capsule fits above the feet.
    bool HasHeadroom() const;

    static void Describe(engine::FieldList<FPSRigidBodyWalker> fields);

private:
    void UpdateSprintRequest();
    void UpdateSprint();
    void UpdateStamina(float step);
    bool SprintPossible() const;
    void Crouch();
    void Jump();
    void ClimbStep(const glm::vec3& moveDirection);
    // Lifts the body one stretch onto a step ahead; false when there is none to climb.
    bool LiftOntoStep(const glm::vec3& moveDirection);
    void SmoothCamera();
    void ProbeGround();
    // Whether the probe would find the ground it found last time: the body stands where it stood
    // then and that ground has stayed as it was. Whatever else came by in between could only be
    // found nearer, so the body is still on the ground; only where it lands would differ.
    bool StillOnLastGround(const glm::vec3& origin, float radius, float reach) const;
    void CheckSteepSlope(const glm::vec3& moveDirection);
    bool ForwardBlocked(const glm::vec3& moveDirection) const;
    void ApplyGroundControl();
    void ApplyGravity();
    void UpdateSpeeds(float step);
    void UpdateWater();
    void UpdateDrowning();
    void UpdatePosture(float step);
    void PlayAtCamera(const std::shared_ptr<const engine::AudioClip>& clip) const;
    void CameraTrigger(const char* trigger) const;
    float FeetHeight() const;
    glm::vec3 MoveDirection() const;

    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::CapsuleCollider> capsule_;
    engine::Ref<InputControl> input_;
    engine::Ref<FPSPlayer> player_;
    engine::Ref<SmoothMouseLook> look_;
    engine::Ref<CameraControl> cameraControl_;
    engine::Ref<WeaponPivot> weaponPivot_;
    engine::Ref<engine::Collider> water_;
    // The ground the last probe found (when it moves only with its transform), from where and how
    // the probe was cast.
    struct GroundProbe {
        engine::Ref<engine::Collider> ground;
        std::uint64_t groundChange = 0;
        glm::vec3 origin{0.0f};
        float radius = 0.0f;
        float reach = 0.0f;
    };
    GroundProbe lastGround_;
    bool crouchHeld_ = false;
    bool sprintHeld_ = false;
    bool sprintRequested_ = false;
    float sprintPressTime_ = -10.0f;
    float staminaOutTime_ = -100.0f;
    bool steppingUp_ = false;
    float stepEndTime_ = -10.0f;
    float camHeightVelocity_ = 0.0f;
    // The camera's own damping, which a stand-up slows for a moment.
    float baseCamDampSpeed_ = 0.1f;
    float lastCrouchTime_ = -10.0f;
    float airStartTime_ = 0.0f;
    float fallStartHeight_ = 0.0f;
    float breathStartTime_ = 0.0f;
    float lastDrownDamageTime_ = 0.0f;
    float lowpos_ = 0.0f;
};

} // namespace game
