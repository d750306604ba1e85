#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>

namespace engine {

Frustum Frustum::FromViewProjection(const glm::mat4& viewProjection)
{
    // A clip-space point is inside where -w <= x, y, z <= w; each bound, written out with the
    // matrix's rows, is a plane in world space.
    const auto row = [&](int index) {
        return glm::vec4(viewProjection[0][index], viewProjection[1][index], viewProjection[2][index], viewProjection[3][index]);
    };
    const glm::vec4 w = row(3);
    Frustum frustum;
    for (int axis = 0; axis < 3; ++axis) {
        frustum.planes_[axis * 2] = w + row(axis);
        frustum.planes_[axis * 2 + 1] = w - row(axis);
    }
    return frustum;
}

bool Frustum::Overlaps(const glm::vec3& low, const glm::vec3& high) const
{
    for (const glm::vec4& plane : planes_) {
        // The box's corner furthest along the plane's normal decides whether all of it is behind.
        const glm::vec3 furthest(plane.x >= 0.0f ? high.x : low.x, plane.y >= 0.0f ? high.y : low.y,
                                 plane.z >= 0.0f ? high.z : low.z);
        if (glm::dot(glm::vec3(plane), furthest) + plane.w < 0.0f) return false;
    }
    return true;
}

bool Frustum::Overlaps(const glm::vec3& centre, float radius) const
{
    // The planes' normals are not of unit length, so each distance is measured against the
    // radius scaled alike.
    for (const glm::vec4& plane : planes_)
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius * glm::length(glm::vec3(plane))) return false;
    return true;
}

} // namespace engine
