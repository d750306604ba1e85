#include "game/player/FPSPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/TargetScript.h"
#include "game/match/GameConfig.h"
#include "game/match/GameController.h"
#include "game/match/GameControllerNormalMode.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float bulletTimeCheckInterval = 0.1f;
// Time-scale change per second of real time while easing into or out of bullet time.
constexpr float timeScaleRate = 3.0f;
constexpr float timeScaleSnap = 0.05f;

} // namespace

void FPSPlayer::Start()
{
    engine::Time::SetTimeScale(1.0f);
    initialFixedTime = 0.02f;
    activeDie = false;
}

void FPSPlayer::Update()
{
    EaseTimeScale();
}

void FPSPlayer::EaseTimeScale()
{
    const float scale = engine::Time::timeScale();
    if (scale <= 0.0f || restarting) return;
    engine::Time::SetFixedDeltaTime(initialFixedTime * scale);
    // The easing runs on real time: scaled time is what it slows down.
    const float step = timeScaleRate * engine::Time::unscaledDeltaTime();
    if (bulletTimeActive) {
        engine::Time::SetTimeScale(std::abs(scale - bulletTimeSpeed) <= step
                                       ? bulletTimeSpeed
                                       : scale + (scale > bulletTimeSpeed ? -step : step));
    } else if (scale != 1.0f) {
        const float eased = scale + (scale > 1.0f ? -std::min(step, scale - 1.0f) : std::min(step, 1.0f - scale));
        engine::Time::SetTimeScale(std::abs(eased - 1.0f) < timeScaleSnap ? 1.0f : eased);
    }
}

void FPSPlayer::ActivateBulletTime(float duration)
{
    if (bulletTimeActive) return;
    bulletTimeActive = true;
    StartRoutine("BulletTime", BulletTimeRoutine(duration));
}

engine::Routine FPSPlayer::BulletTimeRoutine(float duration)
{
    const float start = engine::Time::time();
    while (engine::Time::time() - start < duration) co_await engine::Wait(bulletTimeCheckInterval);
    bulletTimeActive = false;
}

bool FPSPlayer::IsTeamMate(int targetId) const
{
    // The first half of the battle's fighter list is the player's own side.
    const GameController* battle = GameController::instance;
    return targetId != -1 && battle && battle->IsTeamMode && targetId < GameConfig::currentPlayerCount / 2;
}

void FPSPlayer::ApplyDamage(float damage, int targetId, engine::Transform*, bool, KillType killType)
{
    if (isGodMode || IsTeamMate(targetId)) return;
    if (hitPoints < 1.0f) {
        if (!showHpUnderZero) hitPoints = 0.0f;
        return;
    }
    timeLastDamaged = engine::Time::time();
    if (!invulnerable) TakePoints(damage);
    if (hitPoints < 1.0f) OnDeath(targetId, killType);
}

void FPSPlayer::TakePoints(float damage)
{
    if (ShieldsPoints <= 0.0f) {
        hitPoints -= damage;
        return;
    }
    ShieldsPoints -= damage;
    if (ShieldsPoints < 0.0f) {
        // What the shields could not hold comes off the hit points.
        hitPoints += ShieldsPoints;
        ShieldsPoints = 0.0f;
    }
}

void FPSPlayer::OnDeath(int targetId, KillType killType)
{
    if (GameController::instance) {
        GameController::instance->OnEnemyDeath(0, targetId, killType);
    } else if (GameControllerNormalMode::instance) {
        // A revival in a solo match is offered only for a ready rewarded video, and this game has
        // no video service: the death is final at once.
        Die();
    }
    if (auto* target = GetComponent<TargetScript>()) target->RemoveThisTargetFromPLay();
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    }
}

void FPSPlayer::Die()
{
    bulletTimeActive = false;
    StopRoutine("BulletTime");
    activeDie = true;
}

void FPSPlayer::UpdateHitTime()
{
    hitTime = engine::Time::time();
    hitMarkerState = false;
}

void FPSPlayer::Describe(engine::FieldList<FPSPlayer> fields)
{
    fields.Field("hitPoints", &FPSPlayer::hitPoints)
        .Field("maximumHitPoints", &FPSPlayer::maximumHitPoints)
        .Field("showHpUnderZero", &FPSPlayer::showHpUnderZero)
        .Field("allowBulletTime", &FPSPlayer::allowBulletTime)
        .Field("bulletTimeSpeed", &FPSPlayer::bulletTimeSpeed);
}

} // namespace game
