/*
 * Takes an arrow through flight, sticking and return to the pool. InitializeProjectile clears what
 * an earlier flight left behind; Update then casts a ray ahead each frame until it finds something
 * to strike, and HitTarget freezes the arrow, attaches it and passes the damage on. From then on
 * Update watches the struck collider and a timer counted from the hit. Drop leaves `hit` set, so a
 * fallen arrow still goes back on that same timer.
 */
#include "game/effects/ArrowObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/AppleFall.h"
#include "game/effects/BreakableObject.h"
#include "game/effects/ExplosionBlast.h"
#include "game/effects/PelObjectPool.h"
#include "game/effects/WeaponEffects.h"
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/LocationDamage.h"
#include "game/pickups/AmmoPickup.h"
#include "game/player/FPSPlayer.h"
#include "game/zombies/AI.h"

namespace game {

namespace {

constexpr int kPropLayer = 0;
constexpr int kBreakableLayer = 1;
constexpr int kEnemyLayer = 13;
// The farthest from the struck enemy object's origin that the arrow's position is left.
constexpr float kLimbDepth = 0.15f;

} // namespace

void ArrowObject::InitializeProjectile()
{
    hit = falling = false;
    AmmoPickupComponent = GetComponent<AmmoPickup>();
    // Off during flight, so the arrow cannot be collected until HitTarget turns the pickup on.
    if (AmmoPickup* pickup = AmmoPickupComponent.get()) pickup->SetEnabled(false);
    myRigidbody = GetComponent<engine::Rigidbody>();
    myBoxCol = GetComponent<engine::BoxCollider>();
    myMeshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
    if (!FPSPlayerComponent) FPSPlayerComponent = engine::GameObject::FindObjectOfType<FPSPlayer>();
    // Hidden at launch; Update shows it once `visibleDelay` has passed.
    if (myMeshRenderer) myMeshRenderer->SetEnabled(false);
    if (myBoxCol) {
        // HitTarget enlarges the box, so a reused arrow needs its flight size back.
        myBoxCol->SetSize(initialColSize);
        myBoxCol->SetIsTrigger(true);
    }
    startTime = engine::Time::time();
    if (myRigidbody) {
        myRigidbody->SetIsKinematic(false);
        myRigidbody->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    }
    gameObject().SetTag("Untagged");
    PelObjectPool* pool = PelObjectPool::instance;
    // The parent is changed before the local scale is set, so the scale is not taken relative to
    // whatever the arrow last stuck in.
    transform().SetParent(pool ? &pool->transform() : nullptr);
    transform().SetLocalScale(scale);
    // The arrow has already left this holder through the reparenting above; otherwise it would be
    // destroyed along with it.
    if (emptyObject) engine::Object::Destroy(emptyObject.get());
    emptyObject = nullptr;
}

void ArrowObject::Update()
{
    const float now = engine::Time::time();
    if (myMeshRenderer && !myMeshRenderer->enabled() && now > startTime + visibleDelay) myMeshRenderer->SetEnabled(true);
    if (hit) {
        // Whatever it is stuck in switched its collider off: nothing holds it up any more.
        if (!falling && (!hitCol || !hitCol->isActiveAndEnabled())) Drop();
        // Counted from the hit even if the arrow has dropped since, so falling does not extend its
        // life.
        if (now > hitTime + waitDuration) ReturnToPool();
        return;
    }
    // With the defaults this looks 0.4 + 0.4 * 3 * 1 = 1.6 units ahead.
    const float reach = hitCheckDist + hitCheckDist * 3.0f * velFactor;
    for (const engine::RaycastHit& found : engine::Physics::RaycastAll(transform().position(), transform().forward(),
                                                                       reach, rayMask,
                                                                       engine::QueryTriggerInteraction::Ignore)) {
        const engine::Collider* collider = found.collider;
        // Skips the arrow's own collider and those of other arrows, so arrows do not stick to each
        // other.
        if (!collider || collider->gameObject().GetComponentInParent<ArrowObject>()) continue;
        // The player's own colliders are passed over too, as the arrow starts its flight close to
        // them.
        if (FPSPlayerComponent && collider->transform().IsChildOf(FPSPlayerComponent->transform())) continue;
        arrowRayHit = found;
        HitTarget();
        return;
    }
    // A body that is nearly still gives no usable direction to face, so the last rotation is kept.
    if (!falling && myRigidbody && glm::length(glm::vec3(myRigidbody->velocity())) > 0.01f)
        transform().SetRotation(engine::Quaternion::LookRotation(myRigidbody->velocity()));
}

void ArrowObject::HitTarget()
{
    hitCol = arrowRayHit.collider;
    if (myRigidbody) {
        // Kinematic, the body is no longer moved by forces and can stay with the object it is
        // attached to.
        myRigidbody->SetIsKinematic(true);
        myRigidbody->SetInterpolation(engine::RigidbodyInterpolation::None);
    }
    gameObject().SetTag("Usable");
    if (myBoxCol) {
        const glm::vec3 size = myBoxCol->size();
        // Only the cross-section doubles: the default 0.05 by 0.05 by 0.8 becomes 0.1 by 0.1 by
        // 0.8.
        myBoxCol->SetSize(glm::vec3(size.x * 2.0f, size.y * 2.0f, size.z));
    }
    if (AmmoPickup* pickup = AmmoPickupComponent.get()) pickup->SetEnabled(true);
    transform().SetPosition(arrowRayHit.point);

    engine::GameObject& target = *arrowRayHit.gameObject;
    engine::Transform* targetParent = target.transform().parent();
    engine::Rigidbody* body = target.GetComponent<engine::Rigidbody>();
    // The struck collider may sit on a child of the object with the body; the search goes one
    // level up and no further.
    if (!body && targetParent) body = targetParent->gameObject().GetComponent<engine::Rigidbody>();
    if (body) {
        body->AddForce(transform().forward() * force, engine::ForceMode::Impulse);
        transform().SetParent(&target.transform());
    } else {
        // A holder of its own keeps the arrow's size whatever the scale of what it sticks in.
        engine::GameObject* holder = engine::GameObject::Create("ArrowHolder");
        holder->transform().SetPositionAndRotation(arrowRayHit.point, target.transform().rotation());
        holder->transform().SetParent(&target.transform());
        transform().SetParent(&holder->transform());
        emptyObject = holder;
        // One second longer than the arrow's own wait, so with the default 30 the holder would go
        // at 31, after ReturnToPool has taken the arrow out of it.
        engine::Object::Destroy(holder, waitDuration + 1.0f);
    }
    // Comes after the arrow is placed at the hit point, because an enemy hit moves it once more.
    DamageTarget(target);
    if (auto* effects = engine::GameObject::FindObjectOfType<WeaponEffects>())
        effects->ImpactEffects(hitCol.get(), arrowRayHit.point, false, false, arrowRayHit.normal);
    hitTime = engine::Time::time();
    hit = true;
}

void ArrowObject::DamageTarget(engine::GameObject& target)
{
    const float amount = damage + damageAddAmt;
    FPSPlayer* player = FPSPlayerComponent.get();
    const engine::Camera* camera = engine::Camera::main();
    // Damage is reported as coming from the camera's position, or from the arrow's when there is
    // no main camera.
    const glm::vec3 origin = camera ? glm::vec3(camera->transform().position()) : glm::vec3(transform().position());
    switch (target.layer()) {
    case kEnemyLayer: {
        bool struck = false;
        // The two kinds of damage record are tested independently, and `struck` makes the player's
        // hit time update once at most, whichever of them took the damage.
        if (auto* record = target.GetComponent<CharacterDamage>(); record && record->enabled()) {
            record->ApplyDamage(amount, transform().forward(), origin, player ? &player->transform() : nullptr, true,
                                false, nullptr, 0.0f);
            struck = true;
        }
        if (auto* limb = target.GetComponent<LocationDamage>();
            limb && limb->AIComponent && limb->AIComponent->enabled()) {
            limb->ApplyDamage(amount, transform().forward(), origin, player ? &player->transform() : nullptr, true, false);
            struck = true;
        }
        if (struck && player) player->UpdateHitTime();
        // Sunk into the limb, so it sits in the body rather than on its skin.
        const glm::vec3 centre = target.transform().position();
        const glm::vec3 towardsHit = glm::vec3(arrowRayHit.point) - centre;
        // A hit 0.4 from the centre is drawn in along the same line to 0.15. A nearer one stays
        // put, which also avoids normalizing a zero vector.
        if (glm::length(towardsHit) > kLimbDepth)
            transform().SetPosition(centre + glm::normalize(towardsHit) * kLimbDepth);
        break;
    }
    case kBreakableLayer:
        if (auto* breakable = target.GetComponent<BreakableObject>()) {
            breakable->ApplyDamage(amount);
            if (player) player->UpdateHitTime();
        }
        break;
    case kPropLayer: ExplosionBlast::DamageProp(target, amount, 0); break;
    default: break;
    }
}

// Lets go of the holder or target and gives the arrow back to physics. Update calls it when the
// struck collider is gone or inactive, and `falling` keeps it from doing so again every frame.
void ArrowObject::Drop()
{
    transform().SetParent(PelObjectPool::instance ? &PelObjectPool::instance->transform() : nullptr);
    if (myRigidbody) {
        myRigidbody->SetIsKinematic(false);
        myRigidbody->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    }
    // As a trigger the box would pass through the ground; solid, it can come to rest.
    if (myBoxCol) myBoxCol->SetIsTrigger(false);
    gameObject().SetTag("Usable");
    falling = true;
}

void ArrowObject::ReturnToPool()
{
    // The arrow must leave the holder before the holder is destroyed, since children go with their
    // parent.
    if (emptyObject) {
        transform().SetParent(PelObjectPool::instance ? &PelObjectPool::instance->transform() : nullptr);
        engine::Object::Destroy(emptyObject.get());
        emptyObject = nullptr;
    }
    // Without a pool the arrow is only switched off, not destroyed.
    if (PelObjectPool* pool = PelObjectPool::instance)
        pool->RecyclePooledObj(objectPoolIndex, &gameObject());
    else
        gameObject().SetActive(false);
}

void ArrowObject::Describe(engine::FieldList<ArrowObject> fields)
{
    fields.Field("damage", &ArrowObject::damage)
        .Field("force", &ArrowObject::force)
        .Field("waitDuration", &ArrowObject::waitDuration)
        .Field("hitCheckDist", &ArrowObject::hitCheckDist)
        .Field("velFactor", &ArrowObject::velFactor)
        .Field("visibleDelay", &ArrowObject::visibleDelay)
        .Field("rayMask", &ArrowObject::rayMask)
        .Field("objectPoolIndex", &ArrowObject::objectPoolIndex)
        .Field("scale", &ArrowObject::scale)
        .Field("initialColSize", &ArrowObject::initialColSize);
}

} // namespace game
