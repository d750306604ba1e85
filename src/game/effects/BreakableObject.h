#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// A prop that breaks after taking enough damage: a burst of break particles and its sound, the
// mesh and box collider gone at once, and the object itself once its particles have died.
class BreakableObject : public engine::Behaviour {
public:
    float hitPoints = 150.0f;
    engine::Ref<engine::ParticleSystem> breakParticles;
    bool broken = false;

    void Start() override;
    void ApplyDamage(float damage);

    static void Describe(engine::FieldList<BreakableObject> fields);

private:
    engine::Routine CleanUp();
};

} // namespace game
