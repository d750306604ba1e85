#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"

#include <string>

namespace game::testing {

// Checks shared by the tests of the generated match scenes.

// A marker counts as on the navigation mesh when the mesh is within this distance of it.
constexpr float kOnMesh = 0.5f;
// The level's own geometry sits on layer 0.
constexpr int kLevelGeometry = 1 << 0;

inline bool OnNavMesh(const glm::vec3& point)
{
    engine::NavMeshHit hit;
    return engine::NavMesh::SamplePosition(point, hit, kOnMesh, engine::NavMesh::AllAreas);
}

inline bool Reachable(const glm::vec3& from, const glm::vec3& to)
{
    engine::NavMeshPath path;
    return engine::NavMesh::CalculatePath(from, to, engine::NavMesh::AllAreas, path) &&
           path.status == engine::NavMeshPathStatus::Complete;
}

// A marker's name and place, for failure messages.
inline std::string Where(const engine::Transform& point)
{
    const glm::vec3 p = point.position();
    return point.gameObject().name() + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
           std::to_string(p.z) + ")";
}

} // namespace game::testing
