#pragma once

#include "engine/core/Vector.h"

#include <glm/mat4x4.hpp>

namespace engine {

// An axis-aligned box, kept as its centre and half size.
struct Bounds {
    Vector3 center{0.0f, 0.0f, 0.0f};
    Vector3 extents{0.0f, 0.0f, 0.0f};

    Bounds() = default;
    Bounds(const glm::vec3& boxCenter, const glm::vec3& boxSize) : center(boxCenter), extents(boxSize * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    static Bounds FromMinMax(const glm::vec3& low, const glm::vec3& high);
    void SetMinMax(const glm::vec3& low, const glm::vec3& high);
    void Encapsulate(const glm::vec3& point);
    bool Contains(const glm::vec3& point) const;
    // The box around this one after `matrix` moves, turns and scales it.
    Bounds Transformed(const glm::mat4& matrix) const;
};

} // namespace engine
