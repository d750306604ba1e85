/*
 * Feeds finger presses, moves and releases to the on-screen controls and reads the outcome from
 * engine::TouchInput, the way game code would. The fixture lays the controls out on a 1280 by 720
 * screen. What a finger does becomes readable only after the runtime ticks, so the tests run a
 * frame between feeding and reading. Finger ids tie a press to its later moves and release.
 */
#include "device/TouchControls.h"
#include "engine/core/Runtime.h"
#include "engine/input/TouchInput.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

class TouchControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::TouchInput::Get();
        controls.Layout(1280.0f, 720.0f);
    }

    // What was fed shows from the next frame on.
    void NextFrame() { runtime.Tick(); }

    const device::TouchControls::Button& ButtonNamed(const std::string& name) const
    {
        for (const auto& button : controls.buttons())
            if (button.name == name) return button;
        // A returned reference cannot stand for "not found", so an unknown name throws, which
        // GoogleTest reports as a failure of the test.
        throw std::logic_error("no button " + name);
    }

    // Declared before the controls, so the runtime is built first and destroyed last.
    engine::Runtime runtime;
    device::TouchControls controls;
};

TEST_F(TouchControlsTest, EveryButtonOfTheTouchLayoutIsOnTheScreenAndHeldWhileTouched)
{
    for (const char* name : {"Fire", "FireLeft", "Zoom", "Crouch", "Reload", "Jump"}) {
        const auto& button = ButtonNamed(name);
        EXPECT_GT(button.centre.x - button.radius, 0.0f) << name;
        EXPECT_LT(button.centre.x + button.radius, 1280.0f) << name;
        EXPECT_GT(button.centre.y - button.radius, 0.0f) << name;
        EXPECT_LT(button.centre.y + button.radius, 720.0f) << name;

        // Finger 3 is used again for each button, which works because each round releases it
        // before the next press.
        ASSERT_TRUE(controls.Press(3, button.centre));
        NextFrame();
        EXPECT_TRUE(engine::TouchInput::GetButtonDown(name));
        controls.Release(3);
        NextFrame();
        EXPECT_TRUE(engine::TouchInput::GetButtonUp(name));
        EXPECT_FALSE(engine::TouchInput::GetButton(name));
    }
}

TEST_F(TouchControlsTest, TheJoystickReadsTheFingersOffsetUpIsForwardAndCentresOnRelease)
{
    const glm::vec2 centre = controls.joystickCentre();
    const float radius = controls.joystickRadius();
    // With a dead zone of zero, the half deflection below can be compared directly with 0.5.
    engine::TouchInput::SetDeadZone(device::TouchControls::kMoveJoystick, 0.0f);
    ASSERT_TRUE(controls.Press(0, centre));
    // Half a radius on both axes is a length of about 0.71, inside the rim, so the limit on length
    // does not alter it.
    controls.Move(0, centre + glm::vec2(radius * 0.5f, -radius * 0.5f)); // right and up the screen
    NextFrame();
    const glm::vec2 axis = engine::TouchInput::GetJoystick(device::TouchControls::kMoveJoystick);
    EXPECT_NEAR(axis.x, 0.5f, 1e-4f);
    EXPECT_NEAR(axis.y, 0.5f, 1e-4f);

    controls.Move(0, centre + glm::vec2(0.0f, radius * 3.0f)); // far past the rim, downwards
    NextFrame();
    // Three radii would read as 3 without a limit; the stick's length must stop at 1.
    EXPECT_NEAR(glm::length(glm::vec2(engine::TouchInput::GetJoystick(device::TouchControls::kMoveJoystick))), 1.0f, 1e-4f);

    controls.Release(0);
    NextFrame();
    EXPECT_EQ(glm::vec2(engine::TouchInput::GetJoystick(device::TouchControls::kMoveJoystick)), glm::vec2(0.0f));
}

TEST_F(TouchControlsTest, ADragOnTheRightHalfTurnsTheLookPadAndTheLeftHalfIsLeftFree)
{
    const glm::vec2 start(900.0f, 150.0f);
    ASSERT_TRUE(controls.Press(1, start));
    controls.Move(1, start + glm::vec2(20.0f, -10.0f));
    // Both moves fall in one frame. The pad must report their sum, 40 across and 20 up, and not
    // just the last step of 20 and 10.
    controls.Move(1, start + glm::vec2(40.0f, -20.0f));
    NextFrame();
    const glm::vec2 delta = engine::TouchInput::GetPadDelta(device::TouchControls::kRotatePad);
    EXPECT_NEAR(delta.x, 40.0f * controls.PadUnitsPerPixel(), 1e-4f);
    EXPECT_NEAR(delta.y, 20.0f * controls.PadUnitsPerPixel(), 1e-4f) << "up the screen is up the pad";
    // The finger is still down but has not moved since the last frame, so the delta falls back to
    // zero.
    NextFrame();
    EXPECT_EQ(glm::vec2(engine::TouchInput::GetPadDelta(device::TouchControls::kRotatePad)), glm::vec2(0.0f));

    // An x of 500 lies left of the middle at 640, clear of the controls. A refused press must
    // leave no trace of the finger.
    EXPECT_FALSE(controls.Press(2, {500.0f, 100.0f}));
    EXPECT_FALSE(controls.Holds(2));
    EXPECT_FALSE(controls.Press(4, start, false)) << "without the pad the right half is open scene too";
}

} // namespace
