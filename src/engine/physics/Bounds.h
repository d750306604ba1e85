#pragma once

#include "engine/core/Vector.h"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center{0.0f, 0.0f, 0.0f};
    Vector3 extents{0.0f, 0.0f, 0.0f}; // half the size

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }

    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);
};

} // namespace engine
