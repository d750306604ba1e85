/*
 * Wears hit points down to a single break, then leaves the removal to a coroutine. The object
 * outlives its visible shape so that the break particles can finish.
 */
#include "game/effects/BreakableObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/PooledAttachments.h"
#include "game/effects/WeaponEffects.h"

namespace game {

void BreakableObject::Start()
{
    if (!breakParticles) breakParticles = GetComponent<engine::ParticleSystem>();
}

void BreakableObject::ApplyDamage(float damage)
{
    hitPoints -= damage;
    // Hits after the break still lower the points but do not replay it. From 150, two hits of 80
    // leave 70, then -10, and the second breaks it.
    if (hitPoints > 0.0f || broken) return;
    if (engine::ParticleSystem* particles = breakParticles.get()) WeaponEffects::EmitRate(*particles);
    if (auto* source = GetComponent<engine::AudioSource>()) {
        const float scale = engine::Time::timeScale();
        source->pitch = engine::Random::Range(0.95f * scale, scale);
        source->Play();
    }
    if (auto* mesh = GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
    // Switching the collider off also makes an arrow stuck in this box drop.
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    broken = true;
    StartRoutine("CleanUp", CleanUp());
}

// Without a particle system the loop ends at once and the object goes without delay.
engine::Routine BreakableObject::CleanUp()
{
    while (breakParticles && breakParticles->IsAlive()) co_await engine::Wait(0.1f);
    // Has to come before the destroy, which takes the object's children with it.
    PooledAttachments::Release(gameObject());
    engine::Object::Destroy(&gameObject());
}

void BreakableObject::Describe(engine::FieldList<BreakableObject> fields)
{
    fields.Field("hitPoints", &BreakableObject::hitPoints).Field("breakParticles", &BreakableObject::breakParticles);
}

} // namespace game
