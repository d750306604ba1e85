#include "engine/physics/Bounds.h"

#include <glm/common.hpp>

namespace engine {

bool Bounds::Contains(const glm::vec3& point) const
{
    const glm::vec3 offset = glm::abs(point - glm::vec3(center));
    return offset.x <= extents.x && offset.y <= extents.y && offset.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& other) const
{
    const glm::vec3 gap = glm::abs(glm::vec3(center - other.center)) - glm::vec3(extents + other.extents);
    return gap.x <= 0.0f && gap.y <= 0.0f && gap.z <= 0.0f;
}

Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max)
{
    return Bounds{Vector3((min + max) * 0.5f), Vector3((max - min) * 0.5f)};
}

} // namespace engine
