#pragma once

#include "engine/core/Vector.h"

namespace engine {

class Collider;

// One point where two colliders touch, seen from `thisCollider`: the normal points from the
// other collider towards this one (the way this one is pushed), and a negative separation is
// how deep they overlap.
struct ContactPoint {
    Vector3 point{0.0f, 0.0f, 0.0f};
    Vector3 normal{0.0f, 0.0f, 0.0f};
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

} // namespace engine
