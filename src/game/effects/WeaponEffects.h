#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Collider;
}

namespace game {

// The player's impact, bullet-mark and tracer effects, shared by the player's and enemies' weapons.
// Without impact templates, mark pools or tracer particles configured, each effect has nothing to
// show and is skipped.
class WeaponEffects : public engine::Behaviour {
public:
    // The re-used blast of exploding enemies: its direct children's particles play at each blast.
    engine::Ref<engine::GameObject> zombieExplosion;

    // Always answers true: the caller only needs to know the impact was handled.
    virtual bool ImpactEffects(engine::Collider* hitcol, const glm::vec3& hitPoint, bool NpcAttack, bool meleeAttack,
                               const glm::vec3& rayNormal);
    virtual void BulletMarks(const engine::RaycastHit& hit, bool meleeAttack);
    virtual void BulletTracers(const glm::vec3& direction, const glm::vec3& position, float tracerDist,
                               float tracerDistSwim, bool isPlayer);
    // A second blast restarts the first one's particles at the new place.
    void ZombieExplosionEffect(const glm::vec3& position);

    static void Describe(engine::FieldList<WeaponEffects> fields);
};

} // namespace game
