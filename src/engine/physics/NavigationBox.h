#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct NavigationBox {
    glm::vec3 center;
    glm::vec3 halfExtents;
    glm::quat rotation;
};

} // namespace engine
