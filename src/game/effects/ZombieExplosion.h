#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

#include <memory>

namespace game {

class WeaponEffects;

// The blast of an enemy that explodes when it dies: a short delay, the effect and sound, then
// damage that falls off linearly with distance to everything within the radius.
class ZombieExplosion : public engine::Behaviour {
public:
    float explosionDamage = 200.0f;
    float damageDelay = 0.2f;
    float blastForce = 15.0f;
    float radius = 7.0f;
    int blastMask = -1;
    std::shared_ptr<const engine::AudioClip> bombClip;
    bool detonated = false;
    bool audioPlayed = false;
    engine::Vector3 explosePosition{0.0f};
    engine::Ref<engine::Transform> myTransform;
    engine::Ref<WeaponEffects> WeaponEffectsComponent;

    void Start() override;

    // Starts the detonation; an enemy explodes only once.
    void PlayExplosion();

    static void Describe(engine::FieldList<ZombieExplosion> fields);

private:
    engine::Routine Detonate();
    void Blast();
};

} // namespace game
