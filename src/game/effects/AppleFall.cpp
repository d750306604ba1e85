/*
 * A collision and damage both lead to the same release, and the body's own gravity flag records
 * that it has happened.
 */
#include "game/effects/AppleFall.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void AppleFall::OnCollisionEnter(const engine::Collision&) { Fall(); }

void AppleFall::ApplyDamage(float) { Fall(); }

void AppleFall::Fall()
{
    auto* body = GetComponent<engine::Rigidbody>();
    // Gravity already on means it was released before, so later knocks do not replay the sound.
    if (!body || body->useGravity()) return;
    if (auto* source = GetComponent<engine::AudioSource>()) {
        const float scale = engine::Time::timeScale();
        // Pitch follows the time scale: at half speed it falls between 0.375 and 0.5.
        source->pitch = engine::Random::Range(0.75f * scale, scale);
        source->Play();
    }
    body->SetUseGravity(true);
    // A sleeping body would not start to fall on its own.
    body->WakeUp();
}

void AppleFall::Describe(engine::FieldList<AppleFall>) {}

} // namespace game
