#pragma once

#include "engine/core/Vector.h"

namespace engine {

// The answer of a point or ray query against the navigation mesh.
struct NavMeshHit {
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 normal{0.0f, 0.0f, 0.0f};
    float distance = 0.0f;
    bool hit = false;
};

} // namespace engine
