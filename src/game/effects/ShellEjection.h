#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

#include <memory>
#include <vector>

namespace engine {
class Rigidbody;
}

namespace game {

class FPSPlayer;
class FPSRigidBodyWalker;
class PlayerWeapons;
class WeaponBehavior;

// An ejected shell: it rides with the weapon's eject point for a moment, so that it leaves the gun
// where the player sees it, then flies free with a spin, clinks once on what it first touches and
// soon stops, is held where it came to rest, and goes back to the pool after the weapon's shell
// duration.
class ShellEjection : public engine::Behaviour {
public:
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;
    engine::Ref<engine::Rigidbody> RigidbodyComponent;
    engine::Ref<engine::Rigidbody> PlayerRigidbodyComponent;
    std::vector<std::shared_ptr<const engine::AudioClip>> shellSounds;
    // How long a shell rides with the weapon: normally, in bullet time, and after a shot with
    // deadzone aiming.
    float shellParentTime = 0.05f;
    float shellBtParentTime = 0.2f;
    float shellDzParentTime = 0.0f;
    bool parentState = true;
    bool soundState = true;
    float shellRotateUp = 0.25f;
    float shellRotateSide = 0.25f;
    int shellDuration = 5;
    float startTime = 0.0f;
    float shellRemovalTime = 0.0f;
    // Since when the free shell has moved slowly.
    float slowSince = 0.0f;
    // The body's own drags, which it flies with again each time the pool hands it out.
    float flightDrag = 0.0f;
    float flightAngularDrag = 0.0f;
    int shellPoolIndex = 0;
    bool dzAiming = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Starts the shell's life; the weapon has placed it and queued its eject impulse.
    void InitializeShell();

    static void Describe(engine::FieldList<ShellEjection> fields);

private:
    engine::Routine FollowWeapon();
    bool ReleaseDue() const;
    void Release();
    // A shell that has come to rest lies where it is, held, until it goes back to the pool: a
    // capsule lying on the ground would otherwise roll on for long and cost every physics step.
    void HoldOnceAtRest();
};

} // namespace game
