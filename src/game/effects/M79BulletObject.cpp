/*
 * Flies a launcher round, looks ahead for something to hit and sets off its explosive there. Each
 * Update sweeps a sphere along the forward axis until HitTarget sets hit, and otherwise turns the
 * round along its velocity. hitTime serves two limits: it holds the activation time in flight and
 * the impact time afterwards, and waitDuration after either the round goes back to the pool.
 */
#include "game/effects/M79BulletObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/effects/ExplosiveObject.h"
#include "game/effects/PelObjectPool.h"
#include "game/player/FPSPlayer.h"

#include <algorithm>

namespace game {

void M79BulletObject::Awake()
{
    if (!myRigidbody) myRigidbody = GetComponent<engine::Rigidbody>();
    if (!ExplosiveObjectComponent) ExplosiveObjectComponent = GetComponent<ExplosiveObject>();
}

void M79BulletObject::OnEnable()
{
    // A reused round still carries the hit and time of its last flight; both must be cleared
    // before Update reads them.
    hit = false;
    hitTime = engine::Time::time();
    if (!FPSPlayerComponent) FPSPlayerComponent = engine::GameObject::FindObjectOfType<FPSPlayer>();
    if (PelObjectPool* pool = PelObjectPool::instance) transform().SetParent(&pool->transform());
    // The round flies unseen; what the player sees is the rocket on the launcher.
    transform().SetLocalScale(glm::vec3(0.0f));
}

bool M79BulletObject::IsTarget(const engine::Collider& collider) const
{
    // The player's own capsule and the other rounds in flight are never a target.
    if (FPSPlayerComponent && collider.transform().IsChildOf(FPSPlayerComponent->transform())) return false;
    // The parent search starts at the object itself, so this also rules out the round's own
    // collider.
    return collider.gameObject().GetComponentInParent<M79BulletObject>() == nullptr;
}

void M79BulletObject::Update()
{
    const float now = engine::Time::time();
    // Comes before the hit check, because a round that has struck must still be recycled.
    if (now > hitTime + waitDuration) {
        if (PelObjectPool* pool = PelObjectPool::instance) pool->RecyclePooledObj(objectPoolIndex, &gameObject());
        return;
    }
    if (hit) return;
    std::vector<engine::RaycastHit> ahead =
        engine::Physics::SphereCastAll(transform().position(), damageSphere, transform().forward(), hitCheckDist * 4.0f,
                                       rayMask, engine::QueryTriggerInteraction::Ignore);
    // The sweep does not promise its results in order of distance; sorted, the first valid target
    // is the nearest. Entries that are not targets are passed over and do not stop the search.
    std::sort(ahead.begin(), ahead.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    for (const engine::RaycastHit& found : ahead) {
        if (!found.collider || !IsTarget(*found.collider)) continue;
        raycastHit = found;
        HitTarget();
        return;
    }
    // A velocity near zero gives no direction to look along, so the last rotation stays. The
    // rotation matters for more than looks, as the next sweep follows it.
    if (const engine::Rigidbody* body = myRigidbody.get(); body && glm::length(glm::vec3(body->velocity())) > 0.01f)
        transform().SetRotation(engine::Quaternion::LookRotation(body->velocity()));
}

void M79BulletObject::HitTarget()
{
    hitCol = raycastHit.collider;
    // Moved before the damage, since the explosive takes its blast centre from this transform once
    // its delay is over.
    transform().SetPosition(raycastHit.point);
    if (ExplosiveObject* explosive = ExplosiveObjectComponent.get())
        explosive->ApplyDamage(explosive->hitPoints + 1.0f);
    // Restarts the wait, so a round that hits late in its flight is not recycled before its
    // explosion.
    hitTime = engine::Time::time();
    hit = true;
}

void M79BulletObject::Describe(engine::FieldList<M79BulletObject> fields)
{
    fields.Field("damageSphere", &M79BulletObject::damageSphere)
        .Field("hitCheckDist", &M79BulletObject::hitCheckDist)
        .Field("waitDuration", &M79BulletObject::waitDuration)
        .Field("objectPoolIndex", &M79BulletObject::objectPoolIndex)
        .Field("rayMask", &M79BulletObject::rayMask);
}

} // namespace game
