/*
 * Tests how touch and button input becomes turning, zooming, walking and crosshair size. Input is
 * written to the shared feed, frames are run so the player's components can react, and the
 * resulting state is read back. Since nothing changes until a frame runs, each check follows at
 * least one tick, and eased values such as the field of view get a second or more and a tolerance.
 * The dead zone is the exception: it is tested as a plain function, without a rig.
 */
#include "PlayerRig.h"

#include "game/events/EventDispatcher.h"
#include "engine/ui/RectTransform.h"
#include "game/events/EventStringEnum.h"

#include <cmath>

namespace game::testing {
namespace {

using engine::InputFeed;

struct LookCase {
    const char* name;
    float sensitivity;
    bool zoomed;
    float frameSeconds;
    float degreesPerFrame;
};

class LookSensitivityTest : public PlayerRigTest, public ::testing::WithParamInterface<LookCase> {};

// A full look-pad sweep of 1 per frame turns the view by 1 x (sensitivity + 0.5) x 4 degrees, by
// the aiming component's zoom sensitivity less while zoomed, whatever the frame time.
TEST_P(LookSensitivityTest, PadTurnsTheViewBySensitivityPerFrame)
{
    const LookCase& param = GetParam();
    GiveWeapon();
    // The setting arrives through the event, not by a write to the look component, so this also
    // covers the path from the event to the view.
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnSensitivityValueChanged,
                                                                          param.sensitivity);
    if (param.zoomed) {
        // The button stays down for the rest of the test, so the zoom holds during the measured
        // frames; TearDown releases it.
        engine::InputFeed::SetButton(InputControl::kZoomButton, true);
        runtime.Tick(param.frameSeconds);
        runtime.Tick(param.frameSeconds);
        ASSERT_TRUE(player->zoomed);
    }
    runtime.Tick(param.frameSeconds);
    // Read after a frame without pad movement, so the difference covers just the five swept
    // frames.
    const float before = look->rotationX;
    const int frames = 5;
    for (int i = 0; i < frames; ++i) {
        InputFeed::AddPadDelta(InputControl::kRotatePad, glm::vec2(1.0f, 0.0f));
        runtime.Tick(param.frameSeconds);
    }
    EXPECT_NEAR((look->rotationX - before) / frames, param.degreesPerFrame, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Settings, LookSensitivityTest,
                         ::testing::Values(LookCase{"StoredDefault", 0.6f, false, 1.0f / 60.0f, 4.4f},
                                           LookCase{"StoredDefaultAtHalfTheFrameRate", 0.6f, false, 1.0f / 30.0f, 4.4f},
                                           LookCase{"Raised", 1.0f, false, 1.0f / 60.0f, 6.0f},
                                           LookCase{"ZoomedIn", 0.6f, true, 1.0f / 60.0f, 2.2f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(InputDeadzone, ShortVectorsVanishAndLongerOnesKeepTheirDirection)
{
    // A length of 0.19 is under the dead zone of 0.2, so the result is exactly zero, not merely
    // small.
    EXPECT_EQ(InputControl::ApplyDeadzone(engine::Vector2(0.0f, 0.19f), 0.2f), engine::Vector2::zero);
    const engine::Vector2 partial = InputControl::ApplyDeadzone(engine::Vector2(0.0f, -0.6f), 0.2f);
    EXPECT_NEAR(partial.x, 0.0f, 1e-6f);
    // What lies past the dead zone is stretched to the full range: (0.6 - 0.2) / (1 - 0.2) = 0.5,
    // with the sign kept.
    EXPECT_NEAR(partial.y, -0.5f, 1e-6f);
    // This vector has length 1, and (1 - 0.2) / 0.8 is 1 again, so full deflection comes through
    // unchanged. The dead zone works on the length: applied to each axis, it would turn 0.6 into
    // 0.5.
    const engine::Vector2 diagonal = InputControl::ApplyDeadzone(engine::Vector2(0.6f, 0.8f), 0.2f);
    EXPECT_NEAR(diagonal.x, 0.6f, 1e-6f);
    EXPECT_NEAR(diagonal.y, 0.8f, 1e-6f);
}

// Zoom mode both: a tap toggles, a hold zooms only while held.
TEST_F(PlayerRigTest, ZoomTapTogglesAndHoldZoomsWhileHeldNarrowingTheView)
{
    GiveWeapon();
    // The extra frame after the release lets the player see the button go up, which is when a tap
    // and a hold part ways: 0.2 s counts as a tap and leaves the zoom switched, 1.0 s counts as a
    // hold and ends it.
    const auto hold = [&](float seconds) {
        InputFeed::SetButton(InputControl::kZoomButton, true);
        runtime.RunFor(seconds);
        InputFeed::SetButton(InputControl::kZoomButton, false);
        runtime.Tick();
    };
    hold(0.2f);
    EXPECT_TRUE(player->zoomed);
    runtime.RunFor(1.0f);
    EXPECT_NEAR(mainCamera->fieldOfView, weapon->zoomFOV, 0.5f);
    EXPECT_NEAR(ironsights->weaponCamera->fieldOfView, weapon->zoomFOV - ironsights->weaponCamFovDiff, 0.5f);
    hold(0.2f);
    EXPECT_FALSE(player->zoomed);
    hold(1.0f);
    EXPECT_FALSE(player->zoomed);
    runtime.RunFor(1.5f);
    EXPECT_NEAR(mainCamera->fieldOfView, ironsights->defaultFov, 0.5f);
}

// The whole player driven through the touch controls only.
TEST_F(PlayerRigTest, TouchControlsWalkTurnJumpCrouchFireAndReload)
{
    WeaponBehavior& rifle = GiveWeapon();
    runtime.RunFor(2.1f);

    InputFeed::SetJoystick(InputControl::kMoveJoystick, glm::vec2(0.0f, 1.0f));
    runtime.RunFor(1.0f);
    InputFeed::SetJoystick(InputControl::kMoveJoystick, glm::vec2(0.0f));
    runtime.RunFor(0.5f);
    // Taken once the body has stopped; the second leg is measured from here, so its own start need
    // not be at the origin.
    const glm::vec3 walked = Position();
    EXPECT_GT(walked.z, 4.0f);
    EXPECT_NEAR(walked.x, 0.0f, 0.05f);

    // A quarter turn to the right in 0.25 s of dragging, then forward goes along +x.
    // Past the pad's dead zone of 0.2 the sweep is stretched back to full range.
    const float sweep = 90.0f / (15.0f * 4.4f) * (1.0f - input->deadzone) + input->deadzone;
    for (int i = 0; i < 15; ++i) {
        InputFeed::AddPadDelta(InputControl::kRotatePad, glm::vec2(sweep, 0.0f));
        runtime.Tick();
    }
    runtime.RunFor(0.5f);
    EXPECT_NEAR(look->rotationX, 90.0f, 0.01f);
    EXPECT_NEAR(glm::vec3(camera->transform().forward()).x, 1.0f, 0.01f);
    InputFeed::SetJoystick(InputControl::kMoveJoystick, glm::vec2(0.0f, 1.0f));
    runtime.RunFor(1.0f);
    InputFeed::SetJoystick(InputControl::kMoveJoystick, glm::vec2(0.0f));
    runtime.RunFor(0.5f);
    EXPECT_GT(Position().x - walked.x, 4.0f);
    EXPECT_NEAR(Position().z, walked.z, 0.05f);

    Press(InputControl::kJumpButton);
    runtime.RunFor(0.3f);
    // The capsule's centre stands at height 1, so this asks for a rise of more than one unit.
    EXPECT_GT(Position().y, 2.0f);
    RunUntilLanded();
    runtime.RunFor(0.5f);

    Press(InputControl::kCrouchButton);
    runtime.RunFor(0.6f);
    EXPECT_TRUE(walker->crouched);
    EXPECT_LT(camera->transform().localPosition().y, walker->standingCamHeight);
    Press(InputControl::kCrouchButton);
    runtime.RunFor(0.6f);
    EXPECT_FALSE(walker->crouched);

    InputFeed::SetButton(InputControl::kFireButton, true);
    runtime.RunFor(0.5f);
    InputFeed::SetButton(InputControl::kFireButton, false);
    runtime.Tick();
    EXPECT_LT(rifle.bulletsLeft, 30);
    runtime.RunFor(0.2f); // a reload waits for the last shot's recovery
    Press(InputControl::kReloadButton);
    runtime.RunFor(rifle.reloadTime + 1.0f);
    EXPECT_EQ(rifle.bulletsLeft, 30);
}


// The crosshair widens while the stick pushes forward, narrows back, and hides while zoomed.
TEST_F(PlayerRigTest, CrosshairWidensWhileMovingAndHidesWhenZoomed)
{
    GiveWeapon();
    engine::GameObject* crosshair = engine::GameObject::CreateWith<engine::RectTransform>("Crosshair");
    auto* root = crosshair->GetComponent<engine::RectTransform>();
    root->sizeDelta = input->InitSizeDelta;
    // The input component resizes whatever RootContent points to, so the test hands it a bare
    // rectangle in place of a real screen.
    input->RootContent = root;
    input->OnAimScaleAmount = 80.0f;

    engine::InputFeed::SetJoystick(InputControl::kMoveJoystick, glm::vec2(0.0f, 1.0f));
    runtime.RunFor(1.5f);
    EXPECT_NEAR(root->sizeDelta.x, 80.0f, 0.5f);
    EXPECT_NEAR(root->sizeDelta.y, 80.0f, 0.5f);
    engine::InputFeed::SetJoystick(InputControl::kMoveJoystick, glm::vec2(0.0f));
    runtime.RunFor(1.5f);
    EXPECT_NEAR(root->sizeDelta.x, 50.0f, 0.5f);

    weapon->showZoomedCrosshair = false;
    engine::InputFeed::SetButton(InputControl::kZoomButton, true);
    runtime.RunFor(0.1f);
    ASSERT_TRUE(player->zoomed);
    EXPECT_FALSE(crosshair->activeSelf());
    // Hiding also puts the size back at once, so the crosshair does not return at a widened size.
    EXPECT_EQ(root->sizeDelta, input->InitSizeDelta);
    engine::InputFeed::SetButton(InputControl::kZoomButton, false);
    runtime.RunFor(0.1f);
    EXPECT_FALSE(crosshair->activeSelf()) << "a tap keeps the zoom";
    // The 0.1 s press above was a tap and left the zoom on, so it takes a second tap to end it and
    // bring the crosshair back.
    Press(InputControl::kZoomButton);
    ASSERT_FALSE(player->zoomed);
    EXPECT_TRUE(crosshair->activeSelf());
}

} // namespace
} // namespace game::testing
