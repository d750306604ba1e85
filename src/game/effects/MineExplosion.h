#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

#include <memory>

namespace engine {
class AudioSource;
class Collider;
} // namespace engine

namespace game {

class WeaponEffects;

// A mine: the body (mesh, box collider, audio source) and, as its child, a trigger volume with a
// sphere collider and a second MineExplosion marked isRadiusCollider. Stepping into the volume
// beeps and sets it off after the delay; a shot sets it off after the delay without a beep. The
// blast deals its full damage to everything within 1.5 x the volume's radius that has a clear
// line to the mine. A mine that was shot is destroyed afterwards; one stepped on stays, hidden.
//
// A shot mine's kills go to the shooter; one stepped on credits nobody.
class MineExplosion : public engine::Behaviour {
public:
    float explosionDamage = 200.0f;
    float damageDelay = 0.2f;
    float blastForce = 15.0f;
    float radius = 1.0f;
    bool isRadiusCollider = false;
    std::shared_ptr<const engine::AudioClip> explosionFX;
    std::shared_ptr<const engine::AudioClip> beepFx;
    int blastMask = -1;
    int initPosMask = 1;
    bool audioPlayed = false;
    bool triggered = false;
    bool detonated = false;
    engine::Ref<WeaponEffects> WeaponEffectsComponent;
    int detonatorId = -1;

    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;

    // Any amount sets the mine off; the volume part and a mine already going off ignore it.
    void ApplyDamage(float damage, int attackerId = 0);

    static void Describe(engine::FieldList<MineExplosion> fields);

private:
    MineExplosion* Body() const;
    engine::Collider* Volume() const;
    engine::Routine Detonate();
    engine::Routine CleanUp();
    bool ClearLineTo(const engine::Collider& target) const;
};

} // namespace game
