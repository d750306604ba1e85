#pragma once

#include "engine/core/Vector.h"

#include <vector>

namespace engine {

enum class NavMeshPathStatus { Complete, Partial, Invalid };

// A path found on the navigation mesh: the points where it turns, from the start to the end
// (the end is the closest reachable point to the target when the path is partial).
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;

    void ClearCorners() { corners.clear(); }
};

} // namespace engine
