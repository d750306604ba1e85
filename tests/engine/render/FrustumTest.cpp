/*
 * Checks which boxes and balls a Frustum reports as overlapping the view, for a perspective and an
 * orthographic projection. Each test builds the frustum from a view-projection matrix and runs a
 * table of shapes placed around its planes. Shapes that only partly reach inside must count as
 * seen, since dropping them would make visible objects vanish at the edges.
 */
#include "engine/render/Frustum.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

struct BoxCase {
    const char* what;
    glm::vec3 low;
    glm::vec3 high;
    bool seen;
};

// A camera at the origin looking along +z, 60 degrees high, 16:9, seeing from 0.3 to 100.
TEST(FrustumTest, PerspectiveKeepsWhatReachesIntoTheViewAndDropsTheRest)
{
    const Frustum frustum = Frustum::FromViewProjection(glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f));
    // At z = 10 the view reaches about 5.77 up and 10.26 sideways. A box ending at x = -25 is
    // therefore outside, while one reaching to -9 pokes in.
    const BoxCase cases[] = {
        {"straight ahead", {-1, -1, 9}, {1, 1, 11}, true},
        {"behind the eye", {-1, -1, -11}, {1, 1, -9}, false},
        {"past the far plane", {-1, -1, 101}, {1, 1, 103}, false},
        {"reaching over the far plane", {-1, -1, 99}, {1, 1, 103}, true},
        {"well left of the view", {-30, -1, 9}, {-25, 1, 11}, false},
        {"poking in from the left", {-30, -1, 9}, {-9, 1, 11}, true},
        {"above the view", {-1, 20, 9}, {1, 22, 11}, false},
        {"around the eye", {-5, -5, -5}, {5, 5, 5}, true},
        {"a flat floor under the view", {-50, -1, 0}, {50, -1, 100}, true},
    };
    for (const BoxCase& box : cases) EXPECT_EQ(frustum.Overlaps(box.low, box.high), box.seen) << box.what;
}

TEST(FrustumTest, ABallCountsByItsReachNotByItsCentre)
{
    const Frustum frustum = Frustum::FromViewProjection(glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f));
    struct BallCase {
        const char* what;
        glm::vec3 centre;
        float radius;
        bool seen;
    };
    // The left plane is about 4.0 away from (-16, 0, 10), so radius 6 reaches in; from (-20, 0,
    // 10) it is about 6.8 away, so radius 4 falls short. Behind the eye at z = -3, radius 4
    // reaches z = 1, past the near plane at 0.3, but radius 2 stops at -1.
    const BallCase cases[] = {
        {"ahead", {0, 0, 10}, 1, true},
        {"behind, reaching past the eye", {0, 0, -3}, 4, true},
        {"behind, short of the near plane", {0, 0, -3}, 2, false},
        {"left, reaching into the view", {-16, 0, 10}, 6, true},
        {"left, short of the view", {-20, 0, 10}, 4, false},
        {"beyond the far plane, reaching back", {0, 0, 105}, 6, true},
    };
    for (const BallCase& ball : cases) EXPECT_EQ(frustum.Overlaps(ball.centre, ball.radius), ball.seen) << ball.what;
}

// A map camera 60 m above the ground, looking down, showing 25 m either side.
TEST(FrustumTest, OrthographicKeepsOnlyTheGroundUnderTheView)
{
    // The columns map a world point (x, y, z) to (x, z, 60 - y): world z becomes up on the map and
    // height becomes depth. Ground at y = 0 is 60 deep, y = 70 is -10 and so behind the camera,
    // and y = -70 is 130, past the far plane at 120.
    const glm::mat4 lookDown(glm::vec4(1, 0, 0, 0), glm::vec4(0, 0, -1, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, 60, 1));
    const Frustum frustum = Frustum::FromViewProjection(glm::orthoLH_NO(-25.0f, 25.0f, -25.0f, 25.0f, 0.3f, 120.0f) * lookDown);
    const BoxCase cases[] = {
        {"under the camera", {-1, 0, -1}, {1, 2, 1}, true},
        {"at the edge", {24, 0, 24}, {26, 2, 26}, true},
        {"beyond the edge", {30, 0, 0}, {32, 2, 2}, false},
        {"above the camera", {-1, 70, -1}, {1, 72, 1}, false},
        {"deep under the ground", {-1, -80, -1}, {1, -70, 1}, false},
    };
    for (const BoxCase& box : cases) EXPECT_EQ(frustum.Overlaps(box.low, box.high), box.seen) << box.what;
}

} // namespace
} // namespace engine
