/*
 * Converts two opposite corners, such as 1 and 5, to centre 3 and extent 2.
 */
#include "engine/physics/Bounds.h"

namespace engine {

Bounds Bounds::FromMinMax(const glm::vec3& min, const glm::vec3& max)
{
    return Bounds{Vector3((min + max) * 0.5f), Vector3((max - min) * 0.5f)};
}

} // namespace engine
