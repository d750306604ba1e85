#include "game/enemies/HealthScript.h"

#include "engine/audio/AudioClipCodec.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "game/enemies/TargetScript.h"

#include <algorithm>

namespace game {

void HealthScript::Awake()
{
    if (shields < 0.0f) shields = 0.1f;
    maxShields = shields;
    if (!myTargetScript) myTargetScript = GetComponent<TargetScript>();
}

void HealthScript::OnEnable()
{
    KillState = false;
}

void HealthScript::OnDisable()
{
}

void HealthScript::Update()
{
    const float dt = engine::Time::deltaTime();
    currentTimeBeforeShieldRegen -= dt;
    timeTillNextStagger -= dt;
    beenHitYetThisFrame = false;
    if (currentTimeBeforeShieldRegen < 0.0f && shields < maxShields)
        shields = std::clamp(shields + shieldRegenRate * dt, 0.0f, maxShields);
}

bool HealthScript::isFriendly(int) const
{
    return false;
}

void HealthScript::Damage(float damage, int, KillType, bool)
{
    if (isGodMode) return;
    ReduceHealthAndShields(damage, false);
    if (health > 0.0f) return;
    DeathCheck();
}

void HealthScript::SingleHitBoxDamage(float damage, int targetId)
{
    Damage(damage, targetId, KillType::ShotGun, false);
}

void HealthScript::UpdateHealthAndShields(float enemyHealthAdd, float enemyShieldAdd)
{
    health += enemyHealthAdd;
    shields += enemyShieldAdd;
    maxShields = shields;
}

void HealthScript::CloseGodMode()
{
    isGodMode = false;
    if (godEffect) godEffect->SetActive(false);
}

void HealthScript::KillAI()
{
    if (!enabled()) return;
    SetEnabled(false);
}

void HealthScript::DeathCheck()
{
    KillAI();
}

void HealthScript::ReduceHealthAndShields(float damage, bool)
{
    if (shieldsBlockDamage) {
        if (shields >= damage) {
            shields -= damage;
        } else {
            health -= damage - shields;
            shields = 0.0f;
        }
    } else {
        shields = std::max(shields - damage, 0.0f);
        health -= damage;
    }
    currentTimeBeforeShieldRegen = timeBeforeShieldRegen;
}

void HealthScript::Describe(engine::FieldList<HealthScript> fields)
{
    fields.Field("isGodMode", &HealthScript::isGodMode)
        .Field("health", &HealthScript::health)
        .Field("shields", &HealthScript::shields)
        .Field("shieldsBlockDamage", &HealthScript::shieldsBlockDamage)
        .Field("timeBeforeShieldRegen", &HealthScript::timeBeforeShieldRegen)
        .Field("shieldRegenRate", &HealthScript::shieldRegenRate);
}

} // namespace game
