#include "engine/core/Bounds.h"

#include <cmath>

namespace engine {

Bounds Bounds::FromMinMax(const glm::vec3& low, const glm::vec3& high)
{
    Bounds bounds;
    bounds.SetMinMax(low, high);
    return bounds;
}

void Bounds::SetMinMax(const glm::vec3& low, const glm::vec3& high)
{
    center = (low + high) * 0.5f;
    extents = (high - low) * 0.5f;
}

void Bounds::Encapsulate(const glm::vec3& point) { SetMinMax(glm::min(glm::vec3(min()), point), glm::max(glm::vec3(max()), point)); }

bool Bounds::Contains(const glm::vec3& point) const
{
    const glm::vec3 low = min(), high = max();
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y && point.z >= low.z &&
           point.z <= high.z;
}

Bounds Bounds::Transformed(const glm::mat4& matrix) const
{
    // The new half size along each world axis is the sum of the old half sizes projected on it,
    // which is exact for the eight corners without visiting them.
    Bounds result;
    result.center = Vector3(matrix * glm::vec4(center, 1.0f));
    for (int axis = 0; axis < 3; ++axis) {
        float half = 0.0f;
        for (int column = 0; column < 3; ++column) half += std::fabs(matrix[column][axis]) * extents[column];
        result.extents[axis] = half;
    }
    return result;
}

} // namespace engine
