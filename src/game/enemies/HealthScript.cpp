/*
 * Takes hits on a soldier agent's health and shields and carries a fatal one through to its
 * consequences. Damage filters and strengthens a hit, ReduceHealthAndShields spends it, and at
 * zero health the player's credit and loot come first, then DeathCheck shuts the agent down, then
 * ReportDeath tells the match controller. SingleHitBoxDamage is a second way in, run as a routine,
 * that counts one hit per frame and gives no credit or loot. Between hits Update refills the
 * shields and runs down the stagger pause.
 */
#include "game/enemies/HealthScript.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClipCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/agents/BaseScript.h"
#include "game/agents/GunScript.h"
#include "game/agents/RotateToAimGunScript.h"
#include "game/agents/SoundScript.h"
#include "game/enemies/DamageTalents.h"
#include "game/enemies/FighterRoster.h"
#include "game/enemies/PlayAudioAtPos.h"
#include "game/enemies/Ragdoll.h"
#include "game/enemies/TargetScript.h"
#include "game/hud/SimpleHUD.h"
#include "game/pickups/Pickup.h"
#include "game/match/GameConfig.h"
#include "game/match/GameController.h"
#include "game/match/GameControllerNormalMode.h"

#include <algorithm>
#include <charconv>

namespace game {

namespace {

constexpr float hurtShowTime = 1.5f;
constexpr float godModeTime = 3.0f;

} // namespace

void HealthScript::Awake()
{
    // Only a negative pool is replaced, by 0.1; a pool of exactly 0 is kept.
    if (shields < 0.0f) shields = 0.1f;
    // The starting pool becomes the ceiling for regeneration, so this must follow the correction
    // above.
    maxShields = shields;
    if (!myTargetScript) myTargetScript = GetComponent<TargetScript>();
    if (!myAIBaseScript) myAIBaseScript = GetComponent<BaseScript>();
    if (!soundScript) soundScript = GetComponent<SoundScript>();
    FighterRoster::Add(*this);
}

void HealthScript::OnEnable()
{
    // Lets an agent that is enabled again be credited to the player again; isFirstDeath is not
    // restored here.
    KillState = false;
    // With a GameController the protection runs out by the countdown; in normal mode it ends at
    // once. With neither, isGodMode keeps the value it had.
    if (GameController::instance) {
        if (godEffect) godEffect->SetActive(true);
        StartRoutine("GodModeCountdown", GodModeCountdown());
    } else if (GameControllerNormalMode::instance) {
        isGodMode = false;
    }
}

void HealthScript::OnDisable()
{
    // Routines end with the behaviour; a dead agent keeps its last protection state.
    StopRoutine("GodModeCountdown");
}

void HealthScript::Update()
{
    const float dt = engine::Time::deltaTime();
    // Both timers keep running below zero, which is harmless because they are only compared with
    // 0.
    currentTimeBeforeShieldRegen -= dt;
    timeTillNextStagger -= dt;
    beenHitYetThisFrame = false;
    if (currentTimeBeforeShieldRegen < 0.0f && shields < maxShields) {
        // With 24.8 shields, a rate of 10 and a step of 0.05 s the sum is 25.3, cut to a maximum
        // of 25. The clamp returns the maximum itself, so the exact comparison below works.
        shields = std::clamp(shields + shieldRegenRate * dt, 0.0f, maxShields);
        if (shields == maxShields && myAIBaseScript) myAIBaseScript->shouldFireFromCover = true;
    }
}

bool HealthScript::isFriendly(int targetId) const
{
    if (!myTargetScript) return false;
    // The lower half of the fighter numbers maps to team 1 and the rest to team 0: with 10
    // players, 0 to 4 give 1 and 5 to 9 give 0.
    const int playerSideTeam = targetId < GameConfig::currentPlayerCount / 2 ? 1 : 0;
    return myTargetScript->myTeamID == playerSideTeam;
}

void HealthScript::Damage(float damage, int targetId, KillType killType, bool isHeadShot)
{
    // A dead agent takes no more damage: its death has been decided and reported once.
    if (isGodMode || health <= 0.0f || !enabled()) return;
    if (myTargetScript) {
        // Friendly hits leave before the awareness call, so they neither hurt nor alert the agent.
        if (isFriendly(targetId)) return;
        myTargetScript->CheckForLOSAwareness(true);
    }
    // A grenade never counts as a head hit, whatever isHeadShot says.
    const bool notHead = killType == KillType::Grenda || !isHeadShot;
    // Talents belong to fighter 0 alone. The headshot increase comes first, so the flat critical
    // bonus is not multiplied by it.
    if (targetId == 0 && !notHead) damage = DamageTalents::HeadShot(damage);
    if (targetId == 0 && killType != KillType::Grenda) damage = DamageTalents::Critical(damage);
    ReduceHealthAndShields(damage, false);
    if (myAIBaseScript) myAIBaseScript->CheckToSeeIfWeShouldDodge();
    if (health > 0.0f) return;
    // KillState keeps one life from being credited twice. The credit comes before DeathCheck,
    // while the behaviour is still enabled.
    if (targetId == 0 && !KillState) CreditPlayerKill(notHead);
    DeathCheck();
    ReportDeath(targetId, killType);
}

void HealthScript::CreditPlayerKill(bool notHead)
{
    KillState = true;
    SimpleHUD* hud = SimpleHUD::Instance();
    Clip clip;
    float volume = 1.0f;
    if (notHead) {
        if (hud) hud->KillEvent();
        // Read after KillEvent, so anything the HUD counts for this kill is included. Without a
        // HUD the streak is 0 and the plain kill sound plays, as it does from the fourth kill on.
        const int streak = hud ? hud->playerLifeKill : 0;
        switch (streak) {
        case 1: clip = firstBlood; volume = 0.7f; break;
        case 2: clip = doubleKill; break;
        case 3: clip = tribleKill; break;
        default: clip = killShot; volume = 0.7f; break;
        }
    } else {
        clip = headShot;
        if (hud) hud->HeadShootEvent();
    }
    PlayAudioAtPos::PlayClipAt(clip, transform().position(), volume, 0.0f, 1.0f, 1.0f, 500.0f);
    DropLoot();
}

void HealthScript::DropLoot()
{
    // Both prefabs must be set; with either one missing nothing is dropped.
    if (!gunItem || !giftItem) return;
    // A roll above 50 picks gunItem, while 50 or less picks giftItem.
    const engine::Prefab& drop = engine::Random::Range(0, 100) > 50 ? gunItem : giftItem;
    engine::GameObject* loot = engine::Instantiate(drop, transform().position() + glm::vec3(0.0f, 0.3f, 0.0f),
                                                   engine::Quaternion::Euler(gunItemRotation));
    // A stay time of zero or less means no timed removal is asked for.
    if (gunStayTime <= 0.0f) return;
    if (auto* pickup = loot->GetComponent<Pickup>()) pickup->DestroyWeapon(gunStayTime);
}

void HealthScript::ReportDeath(int targetId, KillType killType)
{
    // One report per record: a later death of the same object is not sent again unless the flag is
    // set back.
    if (!isFirstDeath) return;
    isFirstDeath = false;
    if (GameController::instance) {
        GameController::instance->OnEnemyDeath(FighterId(), targetId, killType);
    } else if (GameControllerNormalMode::instance) {
        GameControllerNormalMode::instance->OnEnemyDeath();
    }
}

int HealthScript::FighterId() const
{
    const std::string& name = gameObject().name();
    int id = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    // The whole name must be digits, with an optional minus sign. "12" gives 12, but "12b" parses
    // as 12 and stops at the b, so the end check is what rejects it.
    if (error != std::errc() || end != name.data() + name.size() || name.empty()) {
        engine::Log::Error("HealthScript: agent object '{}' is not named by its fighter number", name);
        return -1;
    }
    return id;
}

void HealthScript::SingleHitBoxDamage(float damage, int targetId)
{
    if (!gameObject().activeInHierarchy()) return;
    StartRoutine("SingleHitBoxDamage", SingleHitRoutine(damage, targetId));
}

engine::Routine HealthScript::SingleHitRoutine(float damage, int targetId)
{
    if (myTargetScript) myTargetScript->CheckForLOSAwareness(true);
    // A blast may reach several parts of one agent in the same frame, and only the first counts:
    // 40 damage on five parts costs 40, not 200. No team test or talent applies on this path.
    if (!beenHitYetThisFrame && health > 0.0f && enabled() && !isGodMode) {
        ReduceHealthAndShields(damage, false);
        beenHitYetThisFrame = true;
        if (health <= 0.0f) {
            DeathCheck();
            // An agent's grenade kills like any other hit: the match controller hears of it.
            ReportDeath(targetId, KillType::Grenda);
        }
    }
    co_await engine::NextFrame();
    beenHitYetThisFrame = false;
}

void HealthScript::UpdateHealthAndShields(float enemyHealthAdd, float enemyShieldAdd)
{
    health += enemyHealthAdd;
    shields += enemyShieldAdd;
    // The new sum also becomes the regeneration ceiling: 25 shields plus 20 make a maximum of 45.
    maxShields = shields;
}

void HealthScript::CloseGodMode()
{
    isGodMode = false;
    if (godEffect) godEffect->SetActive(false);
}

engine::Routine HealthScript::GodModeCountdown()
{
    co_await engine::Wait(godModeTime);
    CloseGodMode();
}

void HealthScript::KillAI()
{
    // The last line disables the behaviour, so a second call stops here and the fall is not
    // started twice.
    if (!enabled()) return;
    StartRoutine("FallAndSettle", FallAndSettle(rigidbodies));
    for (const auto& collider : collidersToEnable)
        if (collider) collider->SetEnabled(true);
    if (rotateToAimGunScript) rotateToAimGunScript->SetEnabled(false);
    // A running animator would keep writing the bones that physics should now move, so it is
    // switched off unless a death animation is to play.
    if (animator && !useDeathAnimation)
        animator->SetEnabled(false);
    else if (animator)
        animator->Play("Death");
    if (gunScript) gunScript->SetEnabled(false);
    SetEnabled(false);
}

// Makes no check of its own: callers must already have found health at or below zero.
void HealthScript::DeathCheck()
{
    KillAI();
    if (myAIBaseScript) myAIBaseScript->KillAI();
    // The brain's behaviours take aim once more as they end; a body still turning to its target
    // would carry the ragdoll round with it, and the limbs could never come to rest.
    if (rotateToAimGunScript) rotateToAimGunScript->SetEnabled(false);
    SetEnabled(false);
}

void HealthScript::ReduceHealthAndShields(float damage, bool)
{
    float staggerDamage = damage;
    // Worked out before the pool is spent, because it asks whether shields were still up when the
    // hit came.
    const bool canBeSuppressed = soundScript && myAIBaseScript && myAIBaseScript->HaveCover() && shields > 0.0f;
    if (shieldsBlockDamage) {
        // Blocking shields pay first and health takes the rest: 40 damage on 25 shields leaves 0
        // shields, and health loses 15. Damage equal to the pool costs no health.
        if (shields >= damage) {
            shields -= damage;
        } else {
            if (canBeSuppressed)
                soundScript->PlayAClip(soundScript->suppressedAudio, soundScript->oddsToPlaySuppressedAudio);
            staggerDamage = damage - shields;
            health -= staggerDamage;
            shields = 0.0f;
            if (myAIBaseScript) myAIBaseScript->shouldFireFromCover = false;
        }
    } else {
        if (shields < damage) {
            if (canBeSuppressed)
                soundScript->PlayAClip(soundScript->suppressedAudio, soundScript->oddsToPlaySuppressedAudio);
            if (myAIBaseScript) myAIBaseScript->shouldFireFromCover = false;
        }
        // Without blocking, the same hit is charged to both pools: 40 damage empties 25 shields
        // and takes health from 100 to 60.
        shields = std::max(shields - damage, 0.0f);
        health -= damage;
    }
    // Every hit that gets this far restarts the wait, even one the shields fully absorbed.
    currentTimeBeforeShieldRegen = timeBeforeShieldRegen;
    isGetHurt = true;
    // The earlier timer must go, or it would clear the flag too soon: hits at 0 s and 1 s should
    // show until 2.5 s, not 1.5 s.
    StopRoutine("IsHurtChange");
    StartRoutine("IsHurtChange", IsHurtChange());
    if (soundScript) soundScript->PlayAClip(soundScript->damagedAudio, soundScript->oddsToPlayDamagedAudio);

    // Both comparisons with the threshold and the odds are strict, so odds of 0 never stagger. A
    // killing hit is left out because death takes over.
    if (health > 0.0f && staggerDamage > staggerThreshhold && canStagger && engine::Random::value() < staggerOdds &&
        timeTillNextStagger < 0.0f) {
        if (myAIBaseScript) myAIBaseScript->StaggerAgent();
        timeTillNextStagger = timeBetweenNextStaggers;
    }
}

engine::Routine HealthScript::IsHurtChange()
{
    co_await engine::Wait(hurtShowTime);
    isGetHurt = false;
}

void HealthScript::Describe(engine::FieldList<HealthScript> fields)
{
    // maxShields is not listed, since Awake derives it from shields.
    fields.Field("isGodMode", &HealthScript::isGodMode)
        .Field("health", &HealthScript::health)
        .Field("shields", &HealthScript::shields)
        .Field("shieldsBlockDamage", &HealthScript::shieldsBlockDamage)
        .Field("timeBeforeShieldRegen", &HealthScript::timeBeforeShieldRegen)
        .Field("shieldRegenRate", &HealthScript::shieldRegenRate)
        .Field("canStagger", &HealthScript::canStagger)
        .Field("staggerThreshhold", &HealthScript::staggerThreshhold)
        .Field("staggerOdds", &HealthScript::staggerOdds)
        .Field("timeBetweenNextStaggers", &HealthScript::timeBetweenNextStaggers)
        .Field("rigidbodies", &HealthScript::rigidbodies)
        .Field("collidersToEnable", &HealthScript::collidersToEnable)
        .Field("animator", &HealthScript::animator)
        .Field("useDeathAnimation", &HealthScript::useDeathAnimation)
        .Field("rotateToAimGunScript", &HealthScript::rotateToAimGunScript)
        .Field("gunScript", &HealthScript::gunScript)
        .Field("headShot", &HealthScript::headShot)
        .Field("killShot", &HealthScript::killShot)
        .Field("firstBlood", &HealthScript::firstBlood)
        .Field("doubleKill", &HealthScript::doubleKill)
        .Field("tribleKill", &HealthScript::tribleKill)
        .Field("gunItem", &HealthScript::gunItem)
        .Field("giftItem", &HealthScript::giftItem)
        .Field("gunItemRotation", &HealthScript::gunItemRotation)
        .Field("gunStayTime", &HealthScript::gunStayTime)
        .Field("godEffect", &HealthScript::godEffect)
        .Field("myTargetScript", &HealthScript::myTargetScript)
        .Field("myAIBaseScript", &HealthScript::myAIBaseScript)
        .Field("soundScript", &HealthScript::soundScript);
}

} // namespace game
