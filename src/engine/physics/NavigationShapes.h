#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace engine {

// Appends a capsule (a sphere when halfSegment is 0) as a few dozen world triangles, its axis
// along `rotation`'s Y, each triangle wound so that cross(b - a, c - a) points out of the shape.
void AppendRoundShapeTriangles(const glm::vec3& center, const glm::quat& rotation, float radius, float halfSegment,
                               std::vector<glm::vec3>& vertices, std::vector<int>& triangles);

} // namespace engine
