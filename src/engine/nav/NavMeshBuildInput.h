#pragma once

#include "engine/physics/NavigationBox.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {

// The world-space geometry a navigation mesh is made from: surfaces as triangles (three vertex
// indices each, wound either way) and solid boxes, whose insides are filled so that they never
// become floor. Only boxes are solid: any other closed shape given as triangles is a shell, and
// its inside becomes floor wherever an agent would fit there.
struct NavMeshBuildInput {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    std::vector<NavigationBox> solidBoxes;
};

} // namespace engine
