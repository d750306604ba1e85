/*
 * Works out whom a blast hurts, then deals the damage and the shove. Gather folds the colliders of
 * one sphere query into a BlastReach, Strike hands out the damage in it, and Push moves its
 * bodies. The class holds no state, so the caller carries the BlastReach from step to step, and
 * within one frame, since it is made of raw pointers. Where Strike meets another explosive or a
 * mine, DamageProp passes the attacker id along with the damage, so the credit follows the chain.
 */
#include "game/effects/ExplosionBlast.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/effects/AppleFall.h"
#include "game/effects/BreakableObject.h"
#include "game/effects/ExplosiveObject.h"
#include "game/effects/MineExplosion.h"
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/HealthScript.h"
#include "game/enemies/HitBox.h"
#include "game/enemies/KillType.h"
#include "game/enemies/LocationDamage.h"
#include "game/player/FPSPlayer.h"
#include "game/zombies/AI.h"

#include <algorithm>

namespace game {

namespace {

constexpr int kPropLayer = 0;
constexpr int kPlayerLayer = 11;
constexpr int kEnemyLayer = 13;
constexpr float kUpwardsModifier = 3.0f;

// What a hit on this object ends up damaging, so that one blast reaches it once.
const void* DamageReceiver(const engine::Collider& collider)
{
    // The address returned serves only as an identity for Gather to compare and is not read
    // through. Two hit boxes that share one myScript give the same address and so count as one
    // receiver.
    const engine::GameObject& object = collider.gameObject();
    switch (object.layer()) {
    case kEnemyLayer:
        if (const auto* box = object.GetComponent<HitBox>(); box && box->myScript) return box->myScript.get();
        if (const auto* limb = object.GetComponent<LocationDamage>();
            limb && limb->AIComponent && limb->AIComponent->CharacterDamageComponent)
            return limb->AIComponent->CharacterDamageComponent.get();
        if (const auto* record = object.GetComponent<CharacterDamage>()) return record;
        break;
    case kPlayerLayer:
        if (const auto* player = object.GetComponentInParent<FPSPlayer>()) return player;
        break;
    default: break;
    }
    // With no shared record found, the collider stands for itself; props always end up here.
    return &collider;
}

} // namespace

float ExplosionBlast::FallOff(float damage, float radius, float distance)
{
    // Also keeps the division below away from a zero radius.
    if (radius <= 0.0f) return 0.0f;
    // The fall-off is linear: 200 damage with a radius of 7 gives 100 at 3.5 and 0 at 7. Past the
    // radius the factor turns negative and the clamp holds it at 0, so a blast cannot heal.
    return damage * std::clamp(1.0f - distance / radius, 0.0f, 1.0f);
}

BlastReach ExplosionBlast::Gather(const glm::vec3& centre, float radius, int mask, const engine::GameObject& self,
                                  const std::function<float(const engine::Collider&)>& damageFor)
{
    BlastReach reach;
    if (radius <= 0.0f) return reach;
    // These two lists and reach.hits grow together, so one index names the same receiver in all
    // three. An entry added to one must be added to the others.
    std::vector<const void*> receivers;
    std::vector<float> distances;
    for (engine::Collider* collider :
         engine::Physics::OverlapSphere(centre, radius, mask, engine::QueryTriggerInteraction::Collide)) {
        // The player's hit volume is a trigger, and the one trigger a blast reaches.
        if (collider->isTrigger() && collider->gameObject().layer() != kPlayerLayer) continue;
        // Drops the exploding object and its children, so it neither damages nor pushes itself.
        if (collider->transform().IsChildOf(self.transform())) continue;
        const float damage = damageFor(*collider);
        // The sphere can touch a collider whose own position lies outside the radius; FallOff then
        // gives 0 and the collider drops out here.
        if (damage < 1.0f) continue;
        const void* receiver = DamageReceiver(*collider);
        const float distance = glm::distance(glm::vec3(collider->transform().position()), centre);
        const auto known = std::find(receivers.begin(), receivers.end(), receiver);
        if (known == receivers.end()) {
            receivers.push_back(receiver);
            distances.push_back(distance);
            reach.hits.push_back({collider, damage});
        } else {
            // The part that takes most stands for the whole; of equals, the nearest.
            const auto at = static_cast<std::size_t>(known - receivers.begin());
            BlastHit& hit = reach.hits[at];
            // A limb taking 40 and then a chest taking 60 leave one hit of 60 at the same index.
            // Another part that takes 60 replaces it only if it is closer.
            if (damage > hit.damage || (damage == hit.damage && distance < distances[at])) {
                hit = {collider, damage};
                distances[at] = distance;
            }
        }
        engine::Rigidbody* body = collider->gameObject().GetComponent<engine::Rigidbody>();
        // Reached even when the collider's hit was not kept, because parts of one receiver may
        // each have a body of their own to push.
        if (body && std::find(reach.bodies.begin(), reach.bodies.end(), body) == reach.bodies.end())
            reach.bodies.push_back(body);
    }
    return reach;
}

void ExplosionBlast::Strike(const BlastReach& reach, const BlastSource& source)
{
    // Pointers from the query are good for this frame only: a hit that destroys something is
    // the last use of it, and the walk goes on through handles.
    std::vector<std::pair<engine::Ref<engine::Collider>, float>> hits;
    for (const BlastHit& hit : reach.hits) hits.emplace_back(hit.collider, hit.damage);
    // Only id 0 is the player: -1 for nobody and the positive ids of agents both give false.
    const bool byPlayer = source.attackerId == 0;
    for (const auto& [collider, damage] : hits) {
        // An earlier hit in this loop may have destroyed this one, which leaves its handle empty.
        if (!collider) continue;
        engine::GameObject& object = collider->gameObject();
        switch (object.layer()) {
        case kEnemyLayer:
            if (auto* record = object.GetComponent<CharacterDamage>())
                record->ApplyDamage(damage, glm::vec3(0.0f), source.centre, source.attacker, byPlayer, true, nullptr,
                                    0.0f);
            if (auto* limb = object.GetComponent<LocationDamage>())
                limb->ApplyDamage(damage, glm::vec3(0.0f), source.centre, source.attacker, byPlayer, true);
            if (auto* box = object.GetComponent<HitBox>()) box->Damage(damage, source.attackerId, KillType::Grenda);
            break;
        case kPlayerLayer:
            // The player's own blasts hurt the player as the environment's do; an agent's are its own.
            if (auto* player = object.GetComponentInParent<FPSPlayer>())
                player->ApplyDamage(damage, source.attackerId > 0 ? source.attackerId : -1, nullptr, false,
                                    KillType::ShotGun);
            break;
        // The result is not needed here: an object on this layer without a prop behaviour is
        // simply left alone.
        case kPropLayer: DamageProp(object, damage, source.attackerId); break;
        default: break;
        }
    }
}

void ExplosionBlast::Push(const BlastReach& reach, float blastForce, const glm::vec3& centre, float radius)
{
    std::vector<engine::Ref<engine::Rigidbody>> bodies(reach.bodies.begin(), reach.bodies.end());
    // An impulse is divided by the mass of the body it acts on, so multiplying by mass first gives
    // light and heavy bodies the same change of speed at the same distance.
    for (const auto& body : bodies)
        if (body)
            body->AddExplosionForce(blastForce * body->mass(), centre, radius, kUpwardsModifier,
                                    engine::ForceMode::Impulse);
}

bool ExplosionBlast::DamageProp(engine::GameObject& object, float damage, int attackerId)
{
    // The order decides for an object with several of these, as only the first found takes the
    // damage. Breakables and apples get no attacker id; explosives and mines need it to credit
    // their own kills.
    if (auto* breakable = object.GetComponent<BreakableObject>()) {
        breakable->ApplyDamage(damage);
    } else if (auto* apple = object.GetComponent<AppleFall>()) {
        apple->ApplyDamage(damage);
    } else if (auto* explosive = object.GetComponent<ExplosiveObject>()) {
        explosive->ApplyDamage(damage, attackerId);
    } else if (auto* mine = object.GetComponent<MineExplosion>()) {
        mine->ApplyDamage(damage, attackerId);
    } else {
        return false;
    }
    return true;
}

} // namespace game
