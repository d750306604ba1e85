#include "engine/physics/KinematicSpin.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {
namespace {

TEST(KinematicSpinTest, TheSpinTurnsTheBodyFromItsLastPoseToItsNewOneTheShortWay)
{
    struct Case {
        glm::vec3 axis;
        float angle; // radians, from the start pose
        float expected; // the angle the spin covers in the step
    };
    const Case cases[] = {
        {{0, 1, 0}, 1e-4f, 1e-4f},     // a limb barely moving
        {{1, 2, 3}, 0.05f, 0.05f},     // a usual step of an animated limb
        {{0, 0, 1}, 0.7f, 0.7f},       // each side of the reduced ranges' bounds
        {{1, 1, 0}, 0.9f, 0.9f},
        {{-1, 0, 2}, 2.0f, 2.0f},
        {{0, 1, 1}, 3.0f, 3.0f},
        {{1, 0, 0}, 4.0f, 4.0f - 2.0f * 3.14159265f}, // beyond half a turn: the other way round
    };
    const glm::quat from = glm::angleAxis(0.4f, glm::normalize(glm::vec3(3, -1, 2)));
    const float seconds = 0.02f;
    for (const Case& c : cases) {
        const glm::vec3 axis = glm::normalize(c.axis);
        const glm::quat to = glm::angleAxis(c.angle, axis) * from;
        const glm::vec3 spin = AngularVelocity(from, to, seconds);
        const glm::vec3 expected = axis * (c.expected / seconds);
        EXPECT_NEAR(glm::length(spin - expected), 0.0f, 2e-5f * std::max(1.0f, glm::length(expected))) << c.angle;
        // The sign of the quaternion says nothing about the turn.
        EXPECT_NEAR(glm::length(AngularVelocity(from, -to, seconds) - spin), 0.0f, 1e-4f) << c.angle;
    }
    EXPECT_EQ(AngularVelocity(from, from, seconds), glm::vec3(0.0f));
}

} // namespace
} // namespace engine
