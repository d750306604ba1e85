/*
 * Runs a pooled shell through its stages. OnEnable resets the body, then InitializeShell takes the
 * weapon's settings, spins the shell and starts FollowWeapon, which checks each frame whether to
 * let go. Release clears parentState, and from then on Update may hold the shell once it lies
 * still. When shellRemovalTime has passed, Update recycles it. WeaponBehaviorComponent has to be
 * set before InitializeShell, which reads the spin and duration from it.
 */
#include "game/effects/ShellEjection.h"

#include "engine/audio/AudioClipCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Rigidbody.h"
#include "game/effects/PelObjectPool.h"
#include "game/enemies/PlayAudioAtPos.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

namespace game {

namespace {
constexpr float kMaximumSpin = 100.0f;
// Slower than this a shell on the ground only creeps or rocks. Lying shells keep rolling slowly
// about their own axis, which their round mesh does not show, so the spin allowed is high.
constexpr float kRestingSpeed = 0.1f;
constexpr float kRestingSpin = 20.0f;
// A shell that has stayed that slow this long has come to rest.
constexpr float kRestingSeconds = 0.2f;
// Once it has hit something a shell loses its speed and spin fast, as brass on the ground does:
// left to itself the little capsule would slide and roll on for seconds.
constexpr float kLandedDrag = 2.0f;
constexpr float kLandedAngularDrag = 4.0f;

// Both limits must be met: a shell moving at 0.05 but spinning at 25 does not count as slow.
bool MovesSlowly(const engine::Rigidbody& shell)
{
    return glm::length(glm::vec3(shell.velocity())) < kRestingSpeed &&
           glm::length(glm::vec3(shell.angularVelocity())) < kRestingSpin;
}
} // namespace

void ShellEjection::Awake()
{
    if (!RigidbodyComponent) RigidbodyComponent = GetComponent<engine::Rigidbody>();
    // Taken once, before any landing, because OnCollisionEnter overwrites the drags on the body.
    if (const engine::Rigidbody* body = RigidbodyComponent.get()) {
        flightDrag = body->drag();
        flightAngularDrag = body->angularDrag();
    }
}

void ShellEjection::OnEnable()
{
    // A shell handed out again starts still; zeroing it later would also cancel the eject push
    // the weapon gives it right after spawning, which acts at once.
    if (engine::Rigidbody* body = RigidbodyComponent.get()) {
        // The last use may have ended with the shell held kinematic, so it is freed before its
        // velocities are set.
        body->SetIsKinematic(false);
        body->SetDrag(flightDrag);
        body->SetAngularDrag(flightAngularDrag);
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
}

void ShellEjection::InitializeShell()
{
    if (!FPSPlayerComponent) FPSPlayerComponent = engine::GameObject::FindObjectOfType<FPSPlayer>();
    if (!FPSWalkerComponent) FPSWalkerComponent = engine::GameObject::FindObjectOfType<FPSRigidBodyWalker>();
    if (!PlayerWeaponsComponent) PlayerWeaponsComponent = engine::GameObject::FindObjectOfType<PlayerWeapons>();
    // Arms the follow stage and the single clink again for a shell that has been used before.
    parentState = soundState = true;
    if (const WeaponBehavior* weapon = WeaponBehaviorComponent.get()) {
        // Read afresh on each use, which also undoes the sign change that the last use may have
        // made to shellRotateUp.
        shellRotateUp = weapon->shellRotateUp;
        shellRotateSide = weapon->shellRotateSide;
        shellDuration = weapon->shellDuration;
    }
    startTime = engine::Time::time();
    // Counted from the shot, not from the release: fired at 12 seconds with a duration of 5, the
    // shell goes back after 17.
    shellRemovalTime = startTime + static_cast<float>(shellDuration);
    // About half the shells tumble the other way.
    if (engine::Random::value() > 0.5f) shellRotateUp = -shellRotateUp;
    if (engine::Rigidbody* body = RigidbodyComponent.get()) {
        // The limit is set before the impulses, so that they act under it. With both rotate values
        // at 0.25, the side impulse lies between 0.025 and about 0.044 and the tumble between 0.1
        // and 0.15.
        body->SetMaxAngularVelocity(kMaximumSpin);
        body->AddRelativeTorque(glm::vec3(0.0f, engine::Random::Range(0.1f, 0.175f) * shellRotateSide, 0.0f),
                                engine::ForceMode::Impulse);
        body->AddRelativeTorque(glm::vec3(engine::Random::Range(0.4f, 0.6f) * shellRotateUp, 0.0f, 0.0f),
                                engine::ForceMode::Impulse);
    }
    // A routine left from an earlier use would release this shell alongside the new one.
    StopRoutine("FollowWeapon");
    StartRoutine("FollowWeapon", FollowWeapon());
}

bool ShellEjection::ReleaseDue() const
{
    const float age = engine::Time::time() - startTime;
    const bool bulletTime = FPSPlayerComponent && FPSPlayerComponent->bulletTimeActive;
    // Deadzone aiming takes precedence over bullet time. Its default time of 0 still lets the
    // shell ride for the frame of the shot, as an age of 0 is not greater than 0.
    if (age > (dzAiming ? shellDzParentTime : (bulletTime ? shellBtParentTime : shellParentTime))) return true;
    if (PlayerWeaponsComponent && PlayerWeaponsComponent->switching) return true;
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    // Sprinting, or crawling while prone, also ends the ride early, whatever the shell's age.
    return walker && ((walker->sprintActive && !walker->cancelSprint) || (walker->prone && walker->moving));
}

engine::Routine ShellEjection::FollowWeapon()
{
    while (parentState) {
        if (ReleaseDue()) {
            Release();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void ShellEjection::Release()
{
    parentState = false;
    // The rest clock starts at the release, so time from the ride or an earlier use does not count
    // towards holding the shell.
    slowSince = engine::Time::time();
    PelObjectPool* pool = PelObjectPool::instance;
    transform().SetParent(pool ? &pool->transform() : nullptr);
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    engine::Rigidbody* body = RigidbodyComponent.get();
    const engine::Rigidbody* playerBody =
        PlayerRigidbodyComponent ? PlayerRigidbodyComponent.get() : (walker ? walker->body() : nullptr);
    // The player's motion is passed on only while moving with neither sprintActive nor canRun set;
    // otherwise the shell keeps just the velocity it has.
    if (!body || !playerBody || !walker || !walker->moving || walker->sprintActive || walker->canRun) return;
    const glm::vec3 velocity = playerBody->velocity();
    // Only the horizontal part is added, whatever the shell's mass: a player velocity of (3, -2,
    // 1) gives the shell (3, 0, 1).
    body->AddForce(glm::vec3(velocity.x, 0.0f, velocity.z), engine::ForceMode::VelocityChange);
}

void ShellEjection::Update()
{
    // InitializeShell must run before the first Update of a use, since until then shellRemovalTime
    // is 0 or left from the last use and the shell would be recycled at once.
    if (engine::Time::time() <= shellRemovalTime) {
        HoldOnceAtRest();
        return;
    }
    if (PelObjectPool* pool = PelObjectPool::instance) pool->RecyclePooledObj(shellPoolIndex, &gameObject());
}

void ShellEjection::HoldOnceAtRest()
{
    engine::Rigidbody* body = RigidbodyComponent.get();
    // A shell still riding with the weapon is never held, and one already held needs no further
    // checks.
    if (parentState || !body || body->isKinematic()) return;
    const float now = engine::Time::time();
    // Each fast moment restarts the clock, so a shell slow since 3.0 seconds is held at 3.2 only
    // if it stayed slow throughout.
    if (!MovesSlowly(*body))
        slowSince = now;
    else if (now - slowSince >= kRestingSeconds)
        body->SetIsKinematic(true);
}

void ShellEjection::OnCollisionEnter(const engine::Collision&)
{
    if (engine::Rigidbody* body = RigidbodyComponent.get()) {
        // The higher drags apply from the first contact, even when the clink has been used up or
        // there are no sounds.
        body->SetDrag(kLandedDrag);
        body->SetAngularDrag(kLandedAngularDrag);
    }
    if (!soundState || shellSounds.empty()) return;
    soundState = false;
    const auto& clip = shellSounds[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(shellSounds.size())))];
    PlayAudioAtPos::PlayClipAt(clip, transform().position(), 0.75f, 1.0f, 1.0f, 1.0f, 500.0f);
}

void ShellEjection::Describe(engine::FieldList<ShellEjection> fields)
{
    fields.Field("shellSounds", &ShellEjection::shellSounds)
        .Field("shellParentTime", &ShellEjection::shellParentTime)
        .Field("shellBtParentTime", &ShellEjection::shellBtParentTime)
        .Field("shellDzParentTime", &ShellEjection::shellDzParentTime);
}

} // namespace game
