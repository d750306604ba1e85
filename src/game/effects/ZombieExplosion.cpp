/*
 * Runs a one-time blast as a routine: wait, show the effect, play the clip, then damage and push
 * what is in reach. The effect goes through the shared WeaponEffects, and the blast through
 * ExplosionBlast. The audioPlayed flag tells a waiting caller that the detonation has happened.
 */
#include "game/effects/ZombieExplosion.h"

#include "engine/audio/AudioClipCodec.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Collider.h"
#include "game/effects/ExplosionBlast.h"
#include "game/effects/WeaponEffects.h"
#include "game/enemies/PlayAudioAtPos.h"

namespace game {

void ZombieExplosion::Start()
{
    myTransform = &transform();
    if (!WeaponEffectsComponent) WeaponEffectsComponent = engine::GameObject::FindObjectOfType<WeaponEffects>();
}

void ZombieExplosion::PlayExplosion()
{
    // The flag is set before the routine starts, so a second call during the delay does nothing.
    if (detonated) return;
    detonated = true;
    StartRoutine("Detonate", Detonate());
}

engine::Routine ZombieExplosion::Detonate()
{
    co_await engine::Wait(damageDelay);
    // Read after the wait, so the blast happens where the object is by then.
    explosePosition = transform().position();
    if (WeaponEffectsComponent) WeaponEffectsComponent->ZombieExplosionEffect(explosePosition);
    if (bombClip) PlayAudioAtPos::PlayClipAt(bombClip, explosePosition, 1.0f, 1.0f, 1.0f, 1.0f, 500.0f);
    // Set even when there is no clip or effect: CharacterDamage waits for it before removing the
    // body and would otherwise wait forever.
    audioPlayed = true;
    Blast();
}

void ZombieExplosion::Blast()
{
    const glm::vec3 centre = explosePosition;
    const BlastReach reach =
        ExplosionBlast::Gather(centre, radius, blastMask, gameObject(), [&](const engine::Collider& collider) {
            // Measured to the collider's transform position, not to the nearest point of its
            // surface.
            return ExplosionBlast::FallOff(explosionDamage, radius,
                                           glm::distance(glm::vec3(collider.transform().position()), centre));
        });
    // Nobody set it off: what it kills is nobody's kill.
    ExplosionBlast::Strike(reach, {centre, &transform(), -1});
    ExplosionBlast::Push(reach, blastForce, centre, radius);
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
