/*
 * Checks the third-person view: the switch behind the shoulder and back, a wall that shortens the
 * distance, and a landing that ends the view. Each test lets the player from the shared rig
 * settle, presses the toggle for one frame, then gives the camera time to travel before measuring
 * it. The camera control and the look each hold a thirdPerson flag, so the tests check that both
 * follow.
 */
#include "PlayerRig.h"

namespace game::testing {
namespace {

using engine::InputFeed;

// The camera toggle is dormant on the touch layout; these tests press it as the keyboard will.
class ThirdPersonTest : public PlayerRigTest {
protected:
    void ToggleView()
    {
        // Sets the component's field directly instead of feeding a button. Only one frame passes,
        // so a caller can still catch the camera on its way.
        input->toggleCameraDown = true;
        runtime.Tick();
        input->toggleCameraDown = false;
    }

    // The point from which camera offsets are measured, so they stay valid wherever the body
    // stands.
    glm::vec3 Head() const { return Position() + glm::vec3(0.0f, walker->midPos, 0.0f); }
};

TEST_F(ThirdPersonTest, TheToggleMovesTheCameraBehindTheShoulderAndBackToTheEyes)
{
    runtime.RunFor(1.0f);
    ToggleView();
    EXPECT_TRUE(cameraControl->thirdPerson);
    EXPECT_TRUE(look->thirdPerson);
    EXPECT_TRUE(cameraControl->rotating) << "the camera is on its way";
    runtime.RunFor(1.0f);
    EXPECT_FALSE(cameraControl->rotating);
    EXPECT_FLOAT_EQ(cameraControl->zoomDistance, cameraControl->thirdPersonDistance);
    const glm::vec3 offset = glm::vec3(camera->transform().position()) - Head();
    EXPECT_NEAR(offset.z, -cameraControl->thirdPersonDistance, 0.01f) << "behind a player looking down +z";
    EXPECT_NEAR(offset.x, cameraControl->thirdPersonSide, 0.01f);
    EXPECT_NEAR(offset.y, cameraControl->thirdPersonHeight, 0.01f);

    // The look still turns the view: a quarter turn to the right swings the camera round.
    look->rotationX = 90.0f;
    runtime.Tick();
    const glm::vec3 turned = glm::vec3(camera->transform().position()) - Head();
    // Facing +x puts "behind" on -x, so the distance moves from z to x.
    EXPECT_NEAR(turned.x, -cameraControl->thirdPersonDistance, 0.05f);
    EXPECT_NEAR(glm::dot(glm::vec3(camera->transform().forward()), glm::vec3(1.0f, 0.0f, 0.0f)), 1.0f, 1e-3f);

    ToggleView();
    EXPECT_FALSE(look->thirdPerson);
    runtime.RunFor(1.0f);
    EXPECT_FLOAT_EQ(cameraControl->zoomDistance, 0.0f);
    EXPECT_FALSE(cameraControl->rotating);
    const glm::vec3 local = camera->transform().localPosition();
    EXPECT_FLOAT_EQ(local.x, 0.0f);
    EXPECT_FLOAT_EQ(local.z, 0.0f);
    EXPECT_NEAR(local.y, walker->standingCamHeight, 0.01f);
}

TEST_F(ThirdPersonTest, AWallBehindThePlayerPullsTheCameraIn)
{
    // Centred at z -1.5 and 0.2 thick, the wall has its near face at -1.4, the 1.4 used in the
    // upper bound below.
    MakeBox("Wall", glm::vec3(0.0f, 2.0f, -1.5f), glm::vec3(6.0f, 4.0f, 0.2f));
    engine::Physics::SyncTransforms();
    runtime.RunFor(1.0f);
    ToggleView();
    runtime.RunFor(1.0f);
    const float behind = Head().z - camera->transform().position().z;
    EXPECT_GT(behind, 0.5f);
    EXPECT_LT(behind, 1.4f - CameraControl::kWallClearance + 0.01f) << "the camera stays on the player's side";
}

TEST_F(ThirdPersonTest, ALandingEndsTheThirdPersonView)
{
    runtime.RunFor(1.0f);
    ToggleView();
    runtime.RunFor(0.5f);
    ASSERT_TRUE(cameraControl->thirdPerson);
    Press(InputControl::kJumpButton);
    RunUntilLanded();
    runtime.Tick();
    EXPECT_FALSE(cameraControl->thirdPerson);
    EXPECT_FALSE(look->thirdPerson);
}

} // namespace
} // namespace game::testing
