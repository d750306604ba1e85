/*
 * Checks how Camera converts between world, viewport and screen space, how it builds rays and
 * matrices, and how cameras are picked and ordered. Each test makes cameras through the fixture,
 * changes their public fields and compares the results with values worked out by hand or with the
 * inverse conversion. The expected pixels assume a 1280 by 720 screen with the origin at the
 * bottom left. Screen's size is set through static calls, so a test that changes it has to restore
 * the default before it ends.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    // The returned reference belongs to a component on the new object, so it dangles once that
    // object is destroyed. Tests that loop over several setups destroy the object themselves and
    // must not use the reference after that.
    Camera& MakeCamera(const Vector3& position = Vector3::zero, const Vector3& euler = Vector3::zero)
    {
        GameObject* object = GameObject::Create("Camera");
        object->transform().SetPosition(position);
        object->transform().SetEulerAngles(euler);
        return *object->AddComponent<Camera>();
    }

    Runtime runtime;
};

TEST_F(CameraTest, APointInFrontLandsWhereALeftHandedViewPutsIt)
{
    Camera& camera = MakeCamera();
    // At distance 10 the upper edge is 10 * tan(30°), about 5.77 up, and the right edge is 5.77 *
    // 1280 / 720, about 10.26 across. These points should therefore land exactly on the screen's
    // borders.
    const float top = 10.0f * std::tan(30.0f * Mathf::Deg2Rad); // half of the 60 degree vertical view
    const float right = top * 1280.0f / 720.0f;
    const struct {
        const char* label;
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {"straight ahead is the centre", {0, 0, 10}, {640, 360, 10}},
        {"+X is to the right", {right, 0, 10}, {1280, 360, 10}},
        {"+Y is up, from the bottom left", {0, top, 10}, {640, 720, 10}},
        {"bottom left corner", {-right, -top, 10}, {0, 0, 10}},
        {"halfway right", {right / 2, 0, 10}, {960, 360, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 1e-2f);
    }
}

TEST_F(CameraTest, WorldToScreenAndBackReturnsThePoint)
{
    struct Setup {
        const char* label;
        Vector3 position;
        Vector3 euler;
        bool orthographic;
        // Read as x, y, width and height in fractions of the screen, so {0.5, 0, 0.5, 1} is the
        // right half.
        Vector4 rect;
    };
    const Setup setups[] = {
        {"perspective at the origin", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}},
        {"perspective moved and turned", {3, 2, -7}, {20, 135, 10}, false, {0, 0, 1, 1}},
        {"perspective in the right half of the screen", {1, 1, 1}, {-10, 40, 0}, false, {0.5f, 0, 0.5f, 1}},
        {"orthographic turned", {-4, 6, 2}, {45, -30, 0}, true, {0, 0, 1, 1}},
    };
    const Vector3 points[] = {{0, 0, 5}, {1.5f, -2, 12}, {-8, 3, 30}, {0.2f, 0.1f, 0.5f}};
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.label);
        Camera& camera = MakeCamera(setup.position, setup.euler);
        camera.orthographic = setup.orthographic;
        camera.rect = setup.rect;
        for (const Vector3& local : points) {
            // Points given in front of each camera, so that they are in view.
            const Vector3 world = camera.transform().TransformPoint(local);
            // Going back works only because the screen point keeps the distance in z; x and y
            // alone would describe a whole ray.
            ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world)), world, 1e-3f);
            ExpectNear(camera.ViewportToWorldPoint(camera.WorldToViewportPoint(world)), world, 1e-3f);
            EXPECT_NEAR(camera.WorldToScreenPoint(world).z, local.z, 1e-3f) << "z is the distance in front";
        }
        Object::DestroyImmediate(&camera.gameObject());
    }
}

TEST_F(CameraTest, APointBehindTheCameraHasANegativeDistance)
{
    // From z = 10 looking towards -Z, the point at z = 4 is 6 in front, while z = 15 is 5 behind
    // and gives -5. The sign is what tells callers that a point is behind the camera.
    Camera& camera = MakeCamera({0, 0, 10}, {0, 180, 0}); // looking back towards -Z
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, 4}).z, 6.0f, 1e-4f);
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, 15}).z, -5.0f, 1e-4f);
    EXPECT_NEAR(camera.WorldToViewportPoint({1, 2, 15}).z, -5.0f, 1e-4f);
}

TEST_F(CameraTest, ARayThroughTheScreenCentreRunsAlongTheCameraForward)
{
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera& camera = MakeCamera({2, 3, 4}, {30, 60, 0});
        camera.orthographic = orthographic;
        const Ray ray = camera.ScreenPointToRay({640, 360, 0});
        ExpectNear(ray.direction, camera.transform().forward(), 1e-5f);
        // The ray starts on the near plane, not at the camera's position.
        ExpectNear(ray.origin, camera.transform().position() + camera.transform().forward() * camera.nearClipPlane, 1e-4f);

        // Off centre, a perspective ray spreads from the eye and an orthographic one stays parallel.
        const Ray corner = camera.ScreenPointToRay({100, 50, 0});
        // Takes the point 40 in front of the camera under the same pixel and projects it onto the
        // ray. The dot product is the distance along the unit direction, so GetPoint returns that
        // same point only if the ray really passes through it.
        const Vector3 far = camera.ScreenToWorldPoint({100, 50, 40});
        const Vector3 alongRay = corner.GetPoint(glm::dot(far - corner.origin, corner.direction));
        ExpectNear(alongRay, far, 1e-3f);
        if (orthographic) ExpectNear(corner.direction, camera.transform().forward(), 1e-5f);
        Object::DestroyImmediate(&camera.gameObject());
    }
}

TEST_F(CameraTest, TheProjectionMapsTheNearAndFarPlanesToTheEdgesOfClipDepth)
{
    Camera& camera = MakeCamera({1, 2, 3}, {0, 90, 0});
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 200.0f;
    const glm::mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    // Projects a point straight ahead at the given distance and divides by w, which gives its
    // normalised depth. With the view matrix included, a wrong sign along forward would show up
    // here too.
    const auto depthOf = [&](float distance) {
        const glm::vec4 clip = viewProjection * glm::vec4(camera.transform().position() + camera.transform().forward() * distance, 1);
        return clip.z / clip.w;
    };
    // Clip depth runs from -1 at the near plane to 1 at the far plane, not from 0 to 1.
    EXPECT_NEAR(depthOf(0.5f), -1.0f, 1e-4f);
    EXPECT_NEAR(depthOf(200.0f), 1.0f, 1e-4f);
    // The two matrices must undo each other, position and rotation included.
    const glm::mat4 identity = camera.worldToCameraMatrix() * camera.cameraToWorldMatrix();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(identity[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
}

TEST_F(CameraTest, TheScreenSizeSetsTheAspectAndPixelRect)
{
    Camera& camera = MakeCamera();
    // On an 800 by 600 screen this is 400 by 300 pixels starting at (200, 300). Its centre is
    // (400, 450), where a point straight ahead must land, and the aspect comes from the rectangle,
    // 400 / 300.
    camera.rect = Vector4(0.25f, 0.5f, 0.5f, 0.5f);
    Screen::SetSize(800, 600);
    EXPECT_EQ(camera.pixelWidth(), 400);
    EXPECT_EQ(camera.pixelHeight(), 300);
    EXPECT_FLOAT_EQ(camera.aspect(), 4.0f / 3.0f);
    ExpectNear(camera.WorldToScreenPoint({0, 0, 10}), {400, 450, 10}, 1e-2f);
    // Zero and negative sizes become 1, which keeps the aspect's division defined.
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    // The other tests expect pixels on the default screen, so the size must not leak out of this
    // one.
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCameraAndAllCamerasGoByDepth)
{
    Camera& overlay = MakeCamera();
    overlay.depth = 5;
    Camera& first = MakeCamera();
    first.gameObject().SetTag("MainCamera");
    first.depth = 1;
    Camera& second = MakeCamera();
    second.gameObject().SetTag("MainCamera");
    // The lowest depth puts this camera first in allCameras, yet main still returns the one
    // created earlier, so depth does not decide main.
    second.depth = -1;

    EXPECT_EQ(Camera::main(), &first);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&second, &first, &overlay}));
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    second.gameObject().SetActive(false);
    // The overlay is still enabled but has no MainCamera tag, so main has nothing to fall back on.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&overlay}));
}

TEST_F(CameraTest, ImpossibleSettingsFromContentAreClampedAndReported)
{
    GameObject* object = GameObject::Create("Broken View");
    // The object stays inactive while the bad values are set, so they are checked on activation,
    // after the log capture has begun.
    object->SetActive(false);
    auto* camera = object->AddComponent<Camera>();
    camera->fieldOfView = 0.0f;
    camera->nearClipPlane = -1.0f;
    camera->farClipPlane = -2.0f;
    LogCapture log;
    object->SetActive(true);
    EXPECT_EQ(camera->fieldOfView, 1.0f);
    EXPECT_GT(camera->nearClipPlane, 0.0f);
    EXPECT_GT(camera->farClipPlane, camera->nearClipPlane);
    EXPECT_TRUE(log.Contains("Camera of 'Broken View': fieldOfView 0 is outside 1-179 degrees"));
    EXPECT_TRUE(log.Contains("nearClipPlane -1"));
    // A field of view of 0 or a reversed depth range could otherwise turn the projection into
    // infinities or NaN.
    EXPECT_TRUE(std::isfinite(camera->WorldToScreenPoint({0, 0, 5}).x));
}

} // namespace
} // namespace engine
