#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The spin that turns `from` into `to` in `seconds`, the short way round: what a kinematic body
// placed anew moves with during the next step.
glm::vec3 AngularVelocity(const glm::quat& from, const glm::quat& to, float seconds);

} // namespace engine
