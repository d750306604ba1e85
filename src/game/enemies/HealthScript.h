/*
 * Declares a soldier's pools, timers and death settings next to the calls that change them. Values
 * set up for the scene, such as health and the stagger odds, sit beside running state such as the
 * countdowns and one-time flags. Damage and SingleHitBoxDamage are the ways in for hits, while the
 * private methods do the spending, crediting and reporting.
 */
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldListFwd.h"
#include "engine/data/Prefab.h"
#include "game/enemies/KillType.h"

#include "engine/core/Vector.h"
#include <memory>
#include <vector>

namespace engine {
class Animator;
class Collider;
class Rigidbody;
} // namespace engine

namespace game {

class BaseScript;
class GunScript;
class RotateToAimGunScript;
class SoundScript;
class TargetScript;

// The health record of a soldier agent: hit points and a regenerating shield pool, the agent's
// death (ragdoll, loot, kill feedback) and its single report to the match controller.
class HealthScript : public engine::Behaviour {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    // Starts true, so a new agent ignores hits until CloseGodMode or the normal-mode branch of
    // OnEnable clears it.
    bool isGodMode = true;
    float health = 100.0f;
    float shields = 25.0f;
    float maxShields = 0.0f;
    // When false, shields drain beside health instead of in front of it.
    bool shieldsBlockDamage = false;
    float timeBeforeShieldRegen = 5.0f;
    // Seconds left until shields may refill; regeneration starts once this falls below 0.
    float currentTimeBeforeShieldRegen = 0.0f;
    float shieldRegenRate = 10.0f;
    bool isGetHurt = false;
    bool beenHitYetThisFrame = false;

    bool canStagger = false;
    // A hit must exceed this, not just equal it, to stagger the agent.
    float staggerThreshhold = 1.0f;
    float staggerOdds = 0.5f;
    // Counts down in Update and must be below 0 before a stagger, so the default also gives a new
    // agent a first second without one.
    float timeTillNextStagger = 1.0f;
    float timeBetweenNextStaggers = 1.0f;

    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    std::vector<engine::Ref<engine::Collider>> collidersToEnable;
    engine::Ref<engine::Animator> animator;
    bool useDeathAnimation = false;
    engine::Ref<RotateToAimGunScript> rotateToAimGunScript;
    engine::Ref<GunScript> gunScript;

    Clip headShot;
    Clip killShot;
    Clip firstBlood;
    Clip doubleKill;
    Clip tribleKill;
    // True once the player has been credited for this life; OnEnable clears it.
    bool KillState = false;

    engine::Prefab gunItem;
    engine::Prefab giftItem;
    engine::Vector3 gunItemRotation{0.0f, 180.0f, 180.0f};
    float gunStayTime = 10.0f;

    engine::Ref<engine::GameObject> godEffect;
    // Guards the report to the match and, unlike KillState, is not reset by OnEnable.
    bool isFirstDeath = true;

    engine::Ref<TargetScript> myTargetScript;
    engine::Ref<BaseScript> myAIBaseScript;
    engine::Ref<SoundScript> soundScript;

    bool IsGetHurt() const { return isGetHurt; }
    void SetIsGetHurt(bool hurt) { isGetHurt = hurt; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool isFriendly(int targetId) const;
    void Damage(float damage, int targetId, KillType killType, bool isHeadShot);
    void SingleHitBoxDamage(float damage, int targetId);
    void UpdateHealthAndShields(float enemyHealthAdd, float enemyShieldAdd);
    void CloseGodMode();
    void KillAI();
    // Performs the death without testing health, so it must be called only for an agent that is to
    // die.
    void DeathCheck();

    static void Describe(engine::FieldList<HealthScript> fields);

private:
    void ReduceHealthAndShields(float damage, bool isFromMine);
    void CreditPlayerKill(bool notHead);
    void DropLoot();
    void ReportDeath(int targetId, KillType killType);
    // The fighter number the agent's object is named by, or -1 when its name is not a number.
    int FighterId() const;
    engine::Routine IsHurtChange();
    engine::Routine SingleHitRoutine(float damage, int targetId);
    engine::Routine GodModeCountdown();
};

} // namespace game
