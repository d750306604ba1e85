/*
 * Counts damage down to a single detonation and sees the object through to its reuse or removal.
 * ApplyDamage starts the Detonate routine, which waits, shows the effect, plays the sound, runs
 * the blast through ExplosionBlast and then starts CleanUp. The detonated flag keeps later damage
 * from starting a second blast, and detonatorId, fixed at that same moment, is the credit Strike
 * hands on. objectPoolIndex decides the ending: 0 destroys the object, any other value resets and
 * recycles it.
 */
#include "game/effects/ExplosiveObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/archive/ArchiveData.h"
#include "game/effects/ExplosionBlast.h"
#include "game/effects/PelObjectPool.h"
#include "game/effects/PooledAttachments.h"
#include "game/effects/WeaponEffects.h"
#include "game/progression/TalentLoader.h"

namespace game {

void ExplosiveObject::Awake()
{
    // Taken at wake-up, so that the first damage, however early, is measured against the
    // configured hit points.
    initialHitPoints = hitPoints;
}

void ExplosiveObject::Start()
{
    if (!aSource) aSource = GetComponent<engine::AudioSource>();
    if (!WeaponEffectsComponent) WeaponEffectsComponent = engine::GameObject::FindObjectOfType<WeaponEffects>();
}

void ExplosiveObject::OnEnable()
{
    // The reset copies initialHitPoints back, so Awake must have stored it before this runs.
    if (objectPoolIndex != 0) ResetExplosiveObject();
}

void ExplosiveObject::ApplyDamage(float damage, int attackerId)
{
    // With 100 points, a hit of 60 leaves 40 and a second leaves -20, which detonates. A caller
    // that wants it to go off at once passes hitPoints + 1, which always lands on -1.
    hitPoints -= damage;
    if (hitPoints > 0.0f || detonated) return;
    detonated = true;
    detonatorId = isPlayer ? kPlayerId : attackerId;
    StartRoutine("Detonate", Detonate());
}

float ExplosiveObject::BlastRadius() const
{
    // The factor is applied to a copy and not stored in the field, so reuse from the pool does not
    // compound it.
    return isPlayer ? radius * TalentLoader::IncreaseFactor(kBlastRadiusTalent) : radius;
}

float ExplosiveObject::BlastDamage() const
{
    return isPlayer ? explosionDamage * TalentLoader::IncreaseFactor(kBlastDamageTalent) : explosionDamage;
}

engine::Routine ExplosiveObject::Detonate()
{
    co_await engine::Wait(damageDelay);
    // Read after the wait, so that an object still moving explodes where it is now and not where
    // it was hit.
    explosePosition = transform().position();
    if (WeaponEffectsComponent) WeaponEffectsComponent->ExplosionEffect(explosePosition, 0);
    // Only the renderers go off; the object must stay alive for its sound and for CleanUp.
    SetMeshShown(false);
    if (engine::AudioSource* source = aSource.get()) {
        const float scale = engine::Time::timeScale();
        // Pitch follows the time scale, so slow motion deepens the sound: at a scale of 0.5 it
        // falls between 0.375 and 0.5.
        source->pitch = engine::Random::Range(0.75f * scale, scale);
        source->volume = ArchiveData::GetInstance().GetSoundIsOn() ? 1.0f : 0.0f;
        source->Play();
    }
    audioPlayed = true;

    // Radius and damage are read once, so the query, the fall-off and the push agree on one blast.
    const float blastRadius = BlastRadius();
    const float damage = BlastDamage();
    const glm::vec3 centre = explosePosition;
    const BlastReach reach =
        ExplosionBlast::Gather(centre, blastRadius, blastMask, gameObject(), [&](const engine::Collider& collider) {
            return ExplosionBlast::FallOff(damage, blastRadius, glm::distance(glm::vec3(collider.transform().position()), centre));
        });
    ExplosionBlast::Strike(reach, {centre, &transform(), detonatorId});
    ExplosionBlast::Push(reach, blastForce, centre, blastRadius);
    // A pooled object keeps its collider, because ResetExplosiveObject would not switch it back
    // on.
    if (objectPoolIndex == 0)
        if (auto* mesh = GetComponent<engine::MeshCollider>()) mesh->SetEnabled(false);
    StartRoutine("CleanUp", CleanUp());
}

engine::Routine ExplosiveObject::CleanUp()
{
    // Waits at least 0.2 seconds even without a source, then checks again every 0.2 seconds while
    // the sound lasts.
    do {
        co_await engine::Wait(0.2f);
    } while (aSource && aSource->isPlaying());
    if (objectPoolIndex != 0) {
        ResetExplosiveObject();
        if (PelObjectPool* pool = PelObjectPool::instance) pool->RecyclePooledObj(objectPoolIndex, &gameObject());
        // Without this return the object just handed back to the pool would be destroyed below.
        co_return;
    }
    PooledAttachments::Release(gameObject());
    engine::Object::Destroy(&gameObject());
}

void ExplosiveObject::ResetExplosiveObject()
{
    hitPoints = initialHitPoints;
    detonated = false;
    audioPlayed = false;
    detonatorId = -1;
    SetMeshShown(true);
}

void ExplosiveObject::SetMeshShown(bool shown)
{
    for (engine::MeshRenderer* mesh : GetComponentsInChildren<engine::MeshRenderer>(true)) mesh->SetEnabled(shown);
}

void ExplosiveObject::Describe(engine::FieldList<ExplosiveObject> fields)
{
    fields.Field("isPlayer", &ExplosiveObject::isPlayer)
        .Field("hitPoints", &ExplosiveObject::hitPoints)
        .Field("explosionDamage", &ExplosiveObject::explosionDamage)
        .Field("damageDelay", &ExplosiveObject::damageDelay)
        .Field("blastForce", &ExplosiveObject::blastForce)
        .Field("radius", &ExplosiveObject::radius)
        .Field("blastMask", &ExplosiveObject::blastMask)
        .Field("objectPoolIndex", &ExplosiveObject::objectPoolIndex)
        .Field("aSource", &ExplosiveObject::aSource);
}

} // namespace game
