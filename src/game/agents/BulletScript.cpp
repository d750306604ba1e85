/*
 * Moves a bullet by casting a ray over each frame's step, so whatever lies in its path is found
 * before it moves. Awake stores the match level and Start sets the lifetime limit; Update then
 * steers toward a target if there is one, casts through FirstHit, and either advances or stops at
 * the hit point. Once hasHit is set, Update does nothing more, while HitAtEndOfFrame waits out the
 * frame and lets ApplyHit choose between player damage, enemy damage and an impact mark.
 */
#include "game/agents/BulletScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/archive/ArchiveData.h"
#include "game/effects/WeaponEffects.h"
#include "game/enemies/HealthScript.h"
#include "game/enemies/HitBox.h"
#include "game/events/EventDispatcher.h"
#include "game/events/EventManager.h"
#include "game/events/EventStringEnum.h"
#include "game/match/GameController.h"
#include "game/match/GameControllerNormalMode.h"
#include "game/player/FPSPlayer.h"

namespace game {

namespace {
// Has to agree with bit 11 of hitMask, since the ray only reports layers that are in the mask.
constexpr int kPlayerHitLayer = 11;
}

// A GameController takes precedence and its mode picks the archive key; the normal-mode controller
// is asked only without one, and with neither the level is 0.
int BulletScript::CurrentLevel()
{
    if (const GameController* battle = GameController::instance)
        return ArchiveData::GetInstance().GetMapLevel(battle->IsTeamMode ? "TeamMode" : "SoloMode");
    if (const GameControllerNormalMode* solo = GameControllerNormalMode::instance) return solo->GetCurrentLevel();
    return 0;
}

// With 16 damage the player takes 3.2 at level 0, about 5.3 at level 2, 8 at level 4 and the full
// 16 from level 5; a negative level counts as 0.
float BulletScript::PlayerDamageAtLevel(float damage, int level)
{
    if (level <= 0) return damage / 5.0f;
    if (level <= 2) return damage / 3.0f;
    if (level <= 4) return damage * 0.5f;
    return damage;
}

void BulletScript::Awake()
{
    level = CurrentLevel();
}

void BulletScript::Start()
{
    // The gun hands over the match's effects; a bullet made some other way looks them up.
    if (!weaponEffects) weaponEffects = engine::GameObject::FindObjectOfType<WeaponEffects>();
    engine::Object::Destroy(&gameObject(), maxLifeTime);
}

bool BulletScript::FirstHit(const glm::vec3& from, const glm::vec3& direction, float distance,
                            engine::RaycastHit& hit) const
{
    // The player's hit volume is a trigger; every other trigger is passed through.
    for (const engine::RaycastHit& candidate :
         engine::Physics::RaycastAll(from, direction, distance, hitMask, engine::QueryTriggerInteraction::Collide)) {
        if (!candidate.collider) continue;
        if (candidate.collider->isTrigger() && candidate.collider->gameObject().layer() != kPlayerHitLayer) continue;
        // Parts of the shooter are skipped rather than ending the search, so a bullet that starts
        // inside the body can still strike what lies beyond it.
        if (shooter && candidate.collider->transform().IsChildOf(*shooter)) continue;
        hit = candidate;
        return true;
    }
    return false;
}

void BulletScript::Update()
{
    if (hasHit) return;
    engine::Transform& self = transform();
    if (target) {
        const glm::vec3 toTarget = glm::vec3(target->position()) - glm::vec3(self.position());
        // On top of the target there is no direction to face, and normalizing a zero vector would
        // give invalid numbers.
        if (glm::dot(toTarget, toTarget) > 1e-8f) {
            const glm::quat facing = engine::Quaternion::LookRotation(glm::normalize(toTarget));
            // Turns by a share of the remaining angle: at tracking speed 3 and a 0.02 s frame, 6
            // percent of it.
            self.SetRotation(engine::Quaternion::Slerp(self.rotation(), facing,
                                                       homingTrackingSpeed * engine::Time::deltaTime()));
        }
    }
    const glm::vec3 direction = self.forward();
    // The ray is exactly as long as the move, so fast bullets skip nothing: speed 1000 over 0.02 s
    // checks 20 units.
    const float step = speed * engine::Time::deltaTime();
    engine::RaycastHit hit;
    if (FirstHit(self.position(), direction, step, hit)) {
        // Set before the routine starts, so that later frames return early and the hit is applied
        // once.
        hasHit = true;
        self.SetPosition(hit.point);
        StartRoutine("HitAtEndOfFrame", HitAtEndOfFrame(hit, direction));
        return;
    }
    self.SetPosition(glm::vec3(self.position()) + direction * step);
    // A homing round that reached its target goes off there.
    if (target) {
        const glm::vec3 left = glm::vec3(target->position()) - glm::vec3(self.position());
        if (glm::dot(left, left) < minDistToDetonate) hasHit = true;
    }
}

engine::Routine BulletScript::HitAtEndOfFrame(engine::RaycastHit hit, glm::vec3 direction)
{
    // Tested again after the wait, because the collider may be gone by the end of the frame; the
    // bullet is still destroyed then.
    engine::Ref<engine::Collider> struck = hit.collider;
    co_await engine::EndOfFrame();
    if (struck) ApplyHit(hit, direction);
    engine::Object::Destroy(&gameObject(), timeToDestroyAfterHitting);
}

void BulletScript::ApplyHit(const engine::RaycastHit& hit, const glm::vec3& direction)
{
    engine::GameObject& struck = hit.collider->gameObject();
    if (struck.layer() == kPlayerHitLayer) {
        if (FPSPlayer* player = struck.GetComponentInParent<FPSPlayer>()) {
            if (GameController* battle = GameController::instance) {
                player->ApplyDamage(PlayerDamageAtLevel(damage, level), bulletId, nullptr, false, killType);
                const auto& fighters = battle->all_players;
                // bulletId doubles as an index into the fighters, and its default of -1 must not
                // reach the lookup.
                if (bulletId >= 0 && bulletId < static_cast<int>(fighters.size())) {
                    if (engine::GameObject* character = fighters[static_cast<std::size_t>(bulletId)].characterObj.get())
                        EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(
                            EventStringEnum::OnDamageEffect, &character->transform(), true);
                }
            } else {
                player->ApplyDamage(damage, bulletId, nullptr, false, killType);
            }
            return;
        }
    }
    if (HitBox* box = struck.GetComponent<HitBox>()) {
        // A friend's hit box takes neither damage nor an impact mark, yet still stops the bullet;
        // others take double, 32 for a damage of 16.
        if (box->myScript && !box->myScript->isFriendly(bulletId)) {
            box->Damage(damage * 2.0f, bulletForce, direction, bulletId, killType);
            if (weaponEffects) weaponEffects->ImpactEffects(hit.collider, hit.point, true, false, hit.normal);
        }
        return;
    }
    if (weaponEffects) weaponEffects->ImpactEffects(hit.collider, hit.point, true, false, hit.normal);
}

void BulletScript::Describe(engine::FieldList<BulletScript> fields)
{
    fields.Field("speed", &BulletScript::speed)
        .Field("maxLifeTime", &BulletScript::maxLifeTime)
        .Field("damage", &BulletScript::damage)
        .Field("bulletForce", &BulletScript::bulletForce)
        .Field("timeToDestroyAfterHitting", &BulletScript::timeToDestroyAfterHitting)
        .Field("homingTrackingSpeed", &BulletScript::homingTrackingSpeed)
        .Field("hitMask", &BulletScript::hitMask);
}

} // namespace game
