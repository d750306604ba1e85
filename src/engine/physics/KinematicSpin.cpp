#include "engine/physics/KinematicSpin.h"

#include <glm/geometric.hpp>

namespace engine {

namespace {

// The angle whose tangent is y / x, for y and x not below zero and not both zero, within a few
// units in the last place of float. Every moved kinematic body needs one per step, and the
// library's atan2f cost more than the rest of working out its spin. Range reduced to |t| <= tan(pi/8)
// and a polynomial in t there.
float AtanOfRatio(float y, float x)
{
    constexpr float kTanEighth = 0.414213562f;      // tan(pi/8)
    constexpr float kTanThreeEighths = 2.41421356f; // tan(3pi/8)
    float base = 0.0f;
    float t;
    if (y > kTanThreeEighths * x) {
        base = 1.57079633f;
        t = -x / y;
    } else if (y > kTanEighth * x) {
        base = 0.785398163f;
        t = (y - x) / (y + x);
    } else {
        t = y / x;
    }
    const float z = t * t;
    return base +
           (((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) * z * t + t;
}

} // namespace

glm::vec3 AngularVelocity(const glm::quat& from, const glm::quat& to, float seconds)
{
    // The conjugate rather than the inverse: a scale of the turn changes neither its angle nor its axis.
    glm::quat turn = to * glm::conjugate(from);
    if (turn.w < 0.0f) turn = -turn;
    const glm::vec3 axis(turn.x, turn.y, turn.z);
    const float sine = glm::length(axis);
    if (sine < 1e-7f) return glm::vec3(0.0f);
    return axis * (2.0f * AtanOfRatio(sine, turn.w) / (sine * seconds));
}

} // namespace engine
