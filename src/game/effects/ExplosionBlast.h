#pragma once

#include "engine/core/Vector.h"

#include <functional>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
} // namespace engine

namespace game {

// Where a blast comes from and whom it serves: the fighter credited with what it kills (0 the
// player, -1 nobody) and the transform enemy records are told hit them.
struct BlastSource {
    glm::vec3 centre{0.0f};
    engine::Transform* attacker = nullptr;
    int attackerId = -1;
};

// One thing a blast damages, through the collider of it that took the most.
struct BlastHit {
    engine::Collider* collider = nullptr;
    float damage = 0.0f;
};

// What one blast reaches: each damage receiver once (a fighter with many hit boxes is one
// receiver, the one health record they share), and each rigid body to push once.
struct BlastReach {
    std::vector<BlastHit> hits;
    std::vector<engine::Rigidbody*> bodies;
};

// The parts every explosion shares: barrels and grenades, mines and exploding enemies.
class ExplosionBlast {
public:
    // The share of `damage` at `distance` from the centre: all of it at the centre, nothing at the
    // radius or beyond; nothing at all for a radius of 0 or below.
    static float FallOff(float damage, float radius, float distance);

    // Colliders within `radius` of the centre on `mask`, trigger volumes (but the player's hit
    // volume) and everything of `self` excluded, with the damage `damageFor` gives each. Colliders that would take less than one
    // point are left out altogether, pushes included.
    static BlastReach Gather(const glm::vec3& centre, float radius, int mask, const engine::GameObject& self,
                             const std::function<float(const engine::Collider&)>& damageFor);

    // Hands each hit to what it reaches by layer: enemy records (13), the player (11), and props
    // (0), which may be explosives themselves and so carry the blast on.
    static void Strike(const BlastReach& reach, const BlastSource& source);
    static void Push(const BlastReach& reach, float blastForce, const glm::vec3& centre, float radius);

    // The first prop behaviour of the object takes the damage; false when it has none.
    static bool DamageProp(engine::GameObject& object, float damage, int attackerId);
};

} // namespace game
