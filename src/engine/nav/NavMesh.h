#pragma once

#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

#include <glm/vec3.hpp>

namespace engine {

// Queries against the active scene's navigation mesh. With no mesh they find nothing.
// Area masks have one bit per area; every mesh polygon is in area 0 ("Walkable").
class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // The closest point of the mesh within maxDistance of sourcePosition.
    static bool SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
    // False, with an invalid path, when either end is not near the mesh; a target that cannot be
    // reached gives a partial path to the closest reachable point.
    static bool CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask, NavMeshPath& path);
    // True when the floor between the two points is not open all the way.
    static bool Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit, int areaMask);
};

} // namespace engine
