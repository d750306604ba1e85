#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/ui/Sprite.h"
#include "game/enemies/KillType.h"

#include <memory>

namespace engine {
class AudioSource;
class Collider;
class Transform;
} // namespace engine

namespace game {

class FPSRigidBodyWalker;
class LevelLoadFade;
class SmoothMouseLook;
class WeaponBehavior;

// The local player's vitals: hit points and shields, the one entry for all damage with its pain
// feedback, healing and regeneration, the death decision with the revival offer, the death camera,
// bullet time with the time-scale easing it drives, the hit marker and the low-health warning.
class FPSPlayer : public engine::Behaviour {
public:
    float hitPoints = 100.0f;
    float maximumHitPoints = 200.0f;
    float ShieldsPoints = 0.0f;
    float MaxshieldsPoints = 0.0f;
    bool isGodMode = false;
    // Hits still count for the death check but remove no points.
    bool invulnerable = false;
    bool showHpUnderZero = true;
    bool regenerateHealth = false;
    float maxRegenHealth = 100.0f;
    float healthRegenDelay = 7.0f;
    float healthRegenRate = 25.0f;
    float timeLastDamaged = 0.0f;
    // How hungry and thirsty the player is, lowered by food and drink; nothing in a match raises
    // them, so a player starts and stays sated unless a level drives them.
    bool usePlayerHunger = false;
    bool usePlayerThirst = false;
    float maxHungerPoints = 100.0f;
    float hungerPoints = 0.0f;
    float lastHungerTime = 0.0f;
    float maxThirstPoints = 100.0f;
    float thirstPoints = 0.0f;
    float lastThirstTime = 0.0f;
    bool activeDie = false;
    bool restarting = false;

    // The death camera turns to deathLookObj while deathLook is set.
    bool deathLook = false;
    engine::Ref<engine::Transform> deathLookObj;

    engine::Color PainColor{1.0f, 0.0f, 0.0f, 0.4f};
    engine::Color painFadeColor{1.0f, 0.0f, 0.0f, 0.4f};
    // Earliest time of the next pain sound.
    float gotHitTimer = -1.0f;
    engine::Ref<engine::GameObject> painFadeObj;
    std::shared_ptr<const engine::AudioClip> painLittle;
    std::shared_ptr<const engine::AudioClip> painBig;
    std::shared_ptr<const engine::AudioClip> painDrown;
    std::shared_ptr<const engine::AudioClip> die;
    std::shared_ptr<const engine::AudioClip> dieDrown;
    engine::Ref<engine::AudioSource> lowHealthSound;
    float painScreenKickAmt = 0.016f;

    // The last hit was blocked by the held weapon.
    bool blockState = false;
    float blockAngle = 0.0f;
    // Sparks of a blocked hit, placed this far along the view.
    engine::Ref<engine::GameObject> blockParticles;
    float blockParticlesPos = 0.5f;

    bool zoomed = false;
    bool canBackstab = false;
    // Time of the player's last damaging hit; far in the past until the first one.
    float hitTime = -10.0f;
    bool hitMarkerState = false;
    engine::Ref<engine::GameObject> hitmarkerUiObj;
    engine::Ref<engine::GameObject> crosshairUiObj;
    engine::Color colorHit{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color colorNormal{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<const engine::AudioClip> hitMarker;

    bool allowBulletTime = true;
    bool bulletTimeActive = false;
    float bulletTimeSpeed = 0.35f;
    // How much faster the player walks while everything else is slowed.
    float sloMoMoveSpeed = 2.0f;
    // The physics step at time scale 1; every frame's step is this times the time scale.
    float initialFixedTime = 0.02f;
    bool bullettimefxstate = false;
    std::shared_ptr<const engine::AudioClip> enterBulletTimeFx;
    std::shared_ptr<const engine::AudioClip> exitBulletTimeFx;

    // The player object's first and second audio sources, both flat.
    engine::Ref<engine::AudioSource> otherfx;
    engine::Ref<engine::AudioSource> hitmarkfx;

    // Touching an object tagged "Usable": a quick tap of the use input takes it; meanwhile the
    // crosshair shows what using it would do.
    engine::Ref<engine::Collider> objToPickup;
    bool canPickUp = false;
    // Re-armed by letting go of the use input, so that one tap takes one item.
    bool pickUpBtnState = true;
    float usePressTime = -8.0f;
    float useReleaseTime = -8.0f;
    engine::SpriteHandle pickupTex;
    engine::SpriteHandle pickupReticle;
    engine::SpriteHandle swapReticle;
    engine::SpriteHandle noPickupReticle;
    bool useSwapReticle = true;

    engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<SmoothMouseLook> MouseLookComponent;
    // The held weapon, kept current by the inventory.
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;
    engine::Ref<LevelLoadFade> levelLoadFadeRef;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    // The bullet-time button switches it on and off by hand.
    void ToggleBulletTime();
    void OnDestroy() override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // `targetId` is the attacker's place in the match's fighter list, -1 for the environment.
    void ApplyDamage(float damage, int targetId, engine::Transform* attacker, bool isMeleeAttack, KillType killType);
    // The flag marks food and drink, which this game does not drive.
    void HealPlayer(float amount, bool isHungryThirsty);
    void UpdateHunger(float amt);
    void UpdateThirst(float amt);
    // Follows the sound switch.
    void AudioSourcesMusicChanged();
    // Keeps bullet time on for `duration` seconds of game time; nothing while it is already on.
    void ActivateBulletTime(float duration);
    // The answer to the revival offer; only the first answer to each death counts.
    void IsRevival(bool revive);
    void Die();
    // Fades out and loads the level again; firing stops until then.
    void RestartMap();
    bool ActiveDie() const { return activeDie; }

    // Records a damaging hit by the player's own weapon for the hit marker.
    void UpdateHitTime();
    void UpdateHitmarker();

    static void Describe(engine::FieldList<FPSPlayer> fields);

private:
    void IgnoreCollisions();
    void UpdateUseInput();
    void TouchUsable(engine::Collider& usable);
    void LeaveUsable(const engine::Collider& usable);
    // The crosshair icon for using `usable`.
    engine::SpriteHandle PickupIcon(const engine::Collider& usable) const;
    void TakeArmour();
    bool IsTeamMate(int targetId) const;
    void TakePoints(float damage);
    bool Blocks(const engine::Transform& attacker, bool isMeleeAttack);
    void PainFeedback(float damage, bool blocked);
    void KickCamera(float damage, bool blocked);
    void ShowBlockParticles();
    void OnDeath(int targetId, KillType killType);
    void PlayDeathSound();
    void StopWalking();
    void Regenerate();
    void LookAtKiller();
    // After a revival: the dropped flag cleared, weapons refilled, the lobby's weapon in hand.
    void RearmAfterRevival();
    void UpdateLowHealthSound();
    void PaintCrosshair(const engine::Color& color);
    void EaseTimeScale();
    engine::Routine BulletTimeRoutine(float duration);

    // A revival offer is on screen and not yet answered.
    bool revivalPending = false;
    bool deathSoundPlayed = false;
    bool subscribed = false;
    bool useHeld = false;
};

} // namespace game
