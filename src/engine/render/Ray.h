#pragma once

#include "engine/core/Vector.h"

namespace engine {

// A half line: where it starts and the unit direction it goes.
struct Ray {
    Vector3 origin;
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    // The direction is normalised; a zero direction stays zero.
    Ray(const glm::vec3& rayOrigin, const glm::vec3& rayDirection)
        : origin(rayOrigin), direction(Vector3::Normalize(rayDirection))
    {
    }

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
