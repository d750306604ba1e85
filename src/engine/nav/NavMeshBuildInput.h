#pragma once

#include "engine/physics/NavigationBox.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {

// The world-space geometry a navigation mesh is made from: walkable surfaces as triangles (three
// vertex indices each) and solid boxes, whose insides are filled so that they never become floor.
struct NavMeshBuildInput {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    std::vector<NavigationBox> solidBoxes;
};

} // namespace engine
