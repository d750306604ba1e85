#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A solid box in world space for the navigation mesh builder, which fills boxes rather than
// taking their surfaces (the inside of a hollow box would otherwise become floor).
struct NavigationBox {
    glm::vec3 center;
    glm::vec3 halfExtents;
    glm::quat rotation;
};

} // namespace engine
