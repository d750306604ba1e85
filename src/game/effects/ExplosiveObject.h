#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

namespace engine {
class AudioSource;
class Collider;
class Rigidbody;
} // namespace engine

namespace game {

class WeaponEffects;

// An explosive barrel, a grenade or a launcher round. Damage wears its hit points down; at none
// it goes off after a short delay: the effect and its sound, then damage falling off with
// distance to everything within the radius (which may set off other explosives), and a push.
// A pooled one is reset and goes back to its pool once its sound is over; a scene one is destroyed.
//
// The kill goes to whoever set it off: the player's own grenades and rounds are the player's,
// a barrel is the fighter's whose damage brought it down, and an explosion it sets off in turn
// carries that fighter on.
class ExplosiveObject : public engine::Behaviour {
public:
    static constexpr int kPlayerId = 0;
    static constexpr int kBlastRadiusTalent = 2;
    static constexpr int kBlastDamageTalent = 4;

    bool isPlayer = false;
    float hitPoints = 100.0f;
    float initialHitPoints = 100.0f;
    float explosionDamage = 200.0f;
    float damageDelay = 0.2f;
    float blastForce = 15.0f;
    float radius = 7.0f;
    int blastMask = -1;
    bool detonated = false;
    bool audioPlayed = false;
    // 0: a scene object destroyed after use; otherwise the pool index it goes back to.
    int objectPoolIndex = 0;
    engine::Ref<engine::AudioSource> aSource;
    engine::Vector3 explosePosition{0.0f};
    engine::Ref<WeaponEffects> WeaponEffectsComponent;
    // The fighter credited with what this explosion kills; -1 nobody.
    int detonatorId = -1;

    void Awake() override;
    void Start() override;
    // A pooled explosive handed out again starts intact, whatever its last use left.
    void OnEnable() override;

    void ApplyDamage(float damage, int attackerId = kPlayerId);
    void ResetExplosiveObject();

    // This explosion's radius and damage: the configured ones, with the player's blast talents
    // for the player's own explosives.
    float BlastRadius() const;
    float BlastDamage() const;

    static void Describe(engine::FieldList<ExplosiveObject> fields);

private:
    engine::Routine Detonate();
    engine::Routine CleanUp();
    void SetMeshShown(bool shown);
};

} // namespace game
