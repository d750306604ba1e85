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
}

void ShellEjection::Awake()
{
    if (!RigidbodyComponent) RigidbodyComponent = GetComponent<engine::Rigidbody>();
}

void ShellEjection::OnEnable()
{
    // A shell handed out again starts still; zeroing it later would also cancel the eject push
    // the weapon gives it right after spawning, which acts at once.
    if (engine::Rigidbody* body = RigidbodyComponent.get()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
}

void ShellEjection::InitializeShell()
{
    if (!FPSPlayerComponent) FPSPlayerComponent = engine::GameObject::FindObjectOfType<FPSPlayer>();
    if (!FPSWalkerComponent) FPSWalkerComponent = engine::GameObject::FindObjectOfType<FPSRigidBodyWalker>();
    if (!PlayerWeaponsComponent) PlayerWeaponsComponent = engine::GameObject::FindObjectOfType<PlayerWeapons>();
    parentState = soundState = true;
    if (const WeaponBehavior* weapon = WeaponBehaviorComponent.get()) {
        shellRotateUp = weapon->shellRotateUp;
        shellRotateSide = weapon->shellRotateSide;
        shellDuration = weapon->shellDuration;
    }
    startTime = engine::Time::time();
    shellRemovalTime = startTime + static_cast<float>(shellDuration);
    if (engine::Random::value() > 0.5f) shellRotateUp = -shellRotateUp;
    if (engine::Rigidbody* body = RigidbodyComponent.get()) {
        body->SetMaxAngularVelocity(kMaximumSpin);
        body->AddRelativeTorque(glm::vec3(0.0f, engine::Random::Range(0.1f, 0.175f) * shellRotateSide, 0.0f),
                                engine::ForceMode::Impulse);
        body->AddRelativeTorque(glm::vec3(engine::Random::Range(0.4f, 0.6f) * shellRotateUp, 0.0f, 0.0f),
                                engine::ForceMode::Impulse);
    }
    StopRoutine("FollowWeapon");
    StartRoutine("FollowWeapon", FollowWeapon());
}

bool ShellEjection::ReleaseDue() const
{
    const float age = engine::Time::time() - startTime;
    const bool bulletTime = FPSPlayerComponent && FPSPlayerComponent->bulletTimeActive;
    if (age > (dzAiming ? shellDzParentTime : (bulletTime ? shellBtParentTime : shellParentTime))) return true;
    if (PlayerWeaponsComponent && PlayerWeaponsComponent->switching) return true;
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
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
    PelObjectPool* pool = PelObjectPool::instance;
    transform().SetParent(pool ? &pool->transform() : nullptr);
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    engine::Rigidbody* body = RigidbodyComponent.get();
    const engine::Rigidbody* playerBody =
        PlayerRigidbodyComponent ? PlayerRigidbodyComponent.get() : (walker ? walker->body() : nullptr);
    if (!body || !playerBody || !walker || !walker->moving || walker->sprintActive || walker->canRun) return;
    const glm::vec3 velocity = playerBody->velocity();
    body->AddForce(glm::vec3(velocity.x, 0.0f, velocity.z), engine::ForceMode::VelocityChange);
}

void ShellEjection::Update()
{
    if (engine::Time::time() <= shellRemovalTime) return;
    if (PelObjectPool* pool = PelObjectPool::instance) pool->RecyclePooledObj(shellPoolIndex, &gameObject());
}

void ShellEjection::OnCollisionEnter(const engine::Collision&)
{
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
