#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldListFwd.h"

namespace game {

// The blast of a soldier agent's grenade: full damage to every fighter and prop within its radius
// that has a clear line to the centre (each fighter once, however many of its parts it reaches),
// a push for loose bodies, credited to the thrower. It lingers a while for its effects.
class ExplosionScript : public engine::Behaviour {
public:
    float explosionRadius = 5.0f;
    float explosionPower = 10.0f;
    float upwardsPower = 10.0f;
    float damage = 200.0f;
    float explosionTime = 5.0f;
    // Layers that shield from the blast.
    int coverMask = (1 << 0) | (1 << 1);
    // Layers the blast reaches: props, breakables, the player's hit volume and enemies.
    int blastMask = (1 << 0) | (1 << 1) | (1 << 11) | (1 << 13);
    int targetId = -1;
    // The flash and smoke shown where it goes off.
    engine::Ref<engine::GameObject> effect;

    void Explode(int attackerId);

    static void Describe(engine::FieldList<ExplosionScript> fields);
};

} // namespace game
