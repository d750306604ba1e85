#include "game/effects/ZombieExplosion.h"

#include "engine/audio/AudioClipCodec.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/effects/BreakableObject.h"
#include "game/effects/WeaponEffects.h"
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/KillType.h"
#include "game/enemies/LocationDamage.h"
#include "game/enemies/PlayAudioAtPos.h"
#include "game/player/FPSPlayer.h"

#include <algorithm>

namespace game {

namespace {

constexpr int propLayer = 0;
constexpr int playerLayer = 11;
constexpr int enemyLayer = 13;
constexpr float blastUpwardsModifier = 3.0f;

} // namespace

void ZombieExplosion::Start()
{
    myTransform = &transform();
    if (!WeaponEffectsComponent) WeaponEffectsComponent = engine::GameObject::FindObjectOfType<WeaponEffects>();
}

void ZombieExplosion::PlayExplosion()
{
    if (detonated) return;
    detonated = true;
    StartRoutine("Detonate", Detonate());
}

engine::Routine ZombieExplosion::Detonate()
{
    co_await engine::Wait(damageDelay);
    explosePosition = transform().position();
    if (WeaponEffectsComponent) WeaponEffectsComponent->ZombieExplosionEffect(explosePosition);
    if (bombClip) PlayAudioAtPos::PlayClipAt(bombClip, explosePosition, 1.0f, 1.0f, 1.0f, 1.0f, 500.0f);
    audioPlayed = true;
    Blast();
}

void ZombieExplosion::Blast()
{
    const glm::vec3 centre = explosePosition;
    for (engine::Collider* hitCollider :
         engine::Physics::OverlapSphere(centre, radius, blastMask, engine::QueryTriggerInteraction::Ignore)) {
        engine::Transform& hitTransform = hitCollider->transform();
        if (&hitTransform == &transform()) continue;
        const float distance = glm::distance(glm::vec3(hitTransform.position()), centre);
        explosionDamageAmt = explosionDamage * std::clamp(1.0f - distance / radius, 0.0f, 1.0f);
        // The edge of the blast neither hurts nor pushes.
        if (explosionDamageAmt < 1.0f) continue;
        engine::GameObject& hitObject = hitCollider->gameObject();
        switch (hitObject.layer()) {
        case enemyLayer:
            if (auto* record = hitObject.GetComponent<CharacterDamage>())
                record->ApplyDamage(explosionDamageAmt, glm::vec3(0.0f), centre, &transform(), false, true, nullptr,
                                    0.0f);
            if (auto* limb = hitObject.GetComponent<LocationDamage>())
                limb->ApplyDamage(explosionDamageAmt, glm::vec3(0.0f), centre, &transform(), false, true);
            break;
        case playerLayer:
            if (auto* player = hitObject.GetComponentInParent<FPSPlayer>())
                player->ApplyDamage(explosionDamageAmt, -1, nullptr, false, KillType::ShotGun);
            break;
        case propLayer:
            if (auto* breakable = hitObject.GetComponent<BreakableObject>()) breakable->ApplyDamage(explosionDamageAmt);
            break;
        default: break;
        }
        if (auto* hitRigidbody = hitObject.GetComponent<engine::Rigidbody>())
            hitRigidbody->AddExplosionForce(blastForce * hitRigidbody->mass(), centre, radius, blastUpwardsModifier,
                                            engine::ForceMode::Impulse);
    }
}

void ZombieExplosion::Describe(engine::FieldList<ZombieExplosion> fields)
{
    fields.Field("explosionDamage", &ZombieExplosion::explosionDamage)
        .Field("damageDelay", &ZombieExplosion::damageDelay)
        .Field("blastForce", &ZombieExplosion::blastForce)
        .Field("radius", &ZombieExplosion::radius)
        .Field("blastMask", &ZombieExplosion::blastMask)
        .Field("bombClip", &ZombieExplosion::bombClip)
        .Field("WeaponEffectsComponent", &ZombieExplosion::WeaponEffectsComponent);
}

} // namespace game
