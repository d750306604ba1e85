#pragma once

#include <glm/vec3.hpp>

namespace engine {

// A hand-placed connection between two points of the mesh (a jump, a ladder, a gap), as it goes
// into a build. A negative cost override keeps the walking cost per metre.
struct NavMeshLinkInput {
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    bool biDirectional = true;
    float costOverride = -1.0f;
};

} // namespace engine
