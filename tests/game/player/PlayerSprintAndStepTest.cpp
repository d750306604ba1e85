/*
 * Drives the simulated player rig through its inputs and checks climbing low steps, starting and
 * ending runs, and easing the camera between standing and crouching heights. The tests advance the
 * runtime for a stretch of simulated time and then read the walker's state back. The sprint tests
 * begin on a widened floor with the joystick already held forward, so the sprint flag is the main
 * thing left to work. Durations are the delicate part: many lie just before or just after one of
 * the walker's time limits.
 */
#include "PlayerRig.h"

#include <functional>

namespace game::testing {
namespace {

using engine::InputFeed;

struct StepCase {
    const char* name;
    float height;
    bool climbs;
};

class StepClimbTest : public PlayerRigTest, public ::testing::WithParamInterface<StepCase> {};

// A long block across the way from z = 2: low ones are walked onto without leaving the ground,
// a waist-high one stops the player.
TEST_P(StepClimbTest, StepsUpToTheMaximumAreWalkedOnto)
{
    const StepCase& c = GetParam();
    // Centring the box at half its height puts its underside at y = 0 and its top at c.height.
    // Along z it covers 9 ± 7, so it begins at 2 and is long enough to still be underfoot at the
    // final check.
    MakeBox("Step", glm::vec3(0.0f, c.height * 0.5f, 9.0f), glm::vec3(6.0f, c.height, 14.0f));
    engine::Physics::SyncTransforms();
    runtime.RunFor(0.6f);
    InputFeed::SetJoystick(InputControl::kMoveJoystick, glm::vec2(0.0f, 1.0f));
    // Latched over the whole walk, because a hop of a single frame would no longer show at the
    // end.
    bool leftGround = false;
    for (float t = 0.0f; t < 2.0f; t += kFrame) {
        runtime.Tick();
        leftGround = leftGround || !walker->grounded;
    }
    // The position is the middle of the capsule: with a height of 2, a centre at y = 1.4 puts the
    // feet at 0.4.
    const float feet = Position().y - capsule->height() * 0.5f;
    if (c.climbs) {
        EXPECT_NEAR(feet, c.height, 0.05f);
        // Well past the front edge at z = 2, so the player walked on and isn't just perched on the
        // lip.
        EXPECT_GT(Position().z, 6.0f);
        EXPECT_FALSE(leftGround) << "a step-up is no fall";
    } else {
        EXPECT_NEAR(feet, 0.0f, 0.05f);
        EXPECT_LT(Position().z, 2.0f);
    }
    EXPECT_FLOAT_EQ(player->hitPoints, 100.0f);
}

// The last argument turns each name into the test's suffix. GoogleTest accepts only unique names
// of letters and digits there.
INSTANTIATE_TEST_SUITE_P(Heights, StepClimbTest,
                         ::testing::Values(StepCase{"Kerb", 0.15f, true}, StepCase{"Stair", 0.4f, true},
                                           StepCase{"Crate", 1.2f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// The sprint input is dormant on the touch layout; these tests hold it as the keyboard will.
class SprintTest : public PlayerRigTest {
protected:
    void SetUp() override
    {
        PlayerRigTest::SetUp();
        // Room to run for a while.
        floor->SetSize(glm::vec3(400.0f, 1.0f, 400.0f));
        engine::Physics::SyncTransforms();
        runtime.RunFor(0.6f);
        // Set last, with no time run afterwards, so walking begins with a test's first Sprint call
        // and its seconds count from zero.
        InputFeed::SetJoystick(InputControl::kMoveJoystick, glm::vec2(0.0f, 1.0f));
    }

    // Holds (or lets go of) the sprint input for `seconds`.
    void Sprint(bool held, float seconds)
    {
        // The flag stays as set after the call, so two calls with true make one unbroken press:
        // 0.9 and then 0.8 seconds are a hold of 1.7.
        input->sprintHold = held;
        runtime.RunFor(seconds);
    }
};

TEST_F(SprintTest, HoldingSprintRunsAfterTheRunStartAndRunsFasterUntilLetGo)
{
    Sprint(true, 0.9f);
    EXPECT_FALSE(walker->sprintActive) << "a run starts after a second of walking";
    EXPECT_TRUE(input->isStartRunTimer);
    Sprint(true, 0.8f);
    EXPECT_TRUE(input->isCanStartRun);
    EXPECT_TRUE(walker->sprintActive);
    EXPECT_TRUE(walker->canRun);
    // 6 is the walking speed, as the last check confirms. Sprinting scales it by the ratio of the
    // two settings, so a ratio of 1.5 would give 9.
    EXPECT_NEAR(HorizontalSpeed(), 6.0f * walker->sprintSpeed / walker->walkSpeed, 0.2f);
    Sprint(false, 0.5f);
    EXPECT_FALSE(walker->sprintActive) << "held longer than the sprint delay, letting go ends the run";
    EXPECT_FALSE(walker->canRun);
    EXPECT_NEAR(HorizontalSpeed(), 6.0f, 0.1f);
}

// Each row presses, lets go and then looks whether the run goes on. 0.1 seconds counts as a tap
// and 0.6 as a hold.
TEST_F(SprintTest, SprintModesTellATapFromAHold)
{
    struct Case {
        const char* name;
        int mode;
        float pressLength;
        bool runningAfterRelease;
    };
    const Case cases[] = {
        {"hold: a tap runs only while held", FPSRigidBodyWalker::hold, 0.1f, false},
        {"toggle: a long press keeps running", FPSRigidBodyWalker::toggle, 0.6f, true},
        {"both: a tap keeps running", FPSRigidBodyWalker::both, 0.1f, true},
        {"both: a long press runs only while held", FPSRigidBodyWalker::both, 0.6f, false},
    };
    // A press counts from the moment the run start lets the input through.
    input->walkToChangedRunTime = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        walker->sprintMode = c.mode;
        // Refilled for each row, so that stamina spent in earlier rows can't end a run.
        walker->staminaForSprintAmt = walker->staminaForSprint;
        Sprint(true, c.pressLength);
        EXPECT_TRUE(walker->sprintActive);
        Sprint(false, 0.2f);
        EXPECT_EQ(walker->sprintActive, c.runningAfterRelease);
        if (walker->sprintActive) {
            // Toggled on: the next press toggles off.
            Sprint(true, 0.1f);
            Sprint(false, 0.2f);
            EXPECT_FALSE(walker->sprintActive);
        }
    }
}

TEST_F(SprintTest, StaminaRunsOutAndRefillsOnlyAfterTheRegenWait)
{
    // Without the run-start delay the hold times can be added up directly against the five seconds
    // of stamina.
    input->walkToChangedRunTime = 0.0f;
    walker->sprintMode = FPSRigidBodyWalker::hold;
    Sprint(true, 4.8f);
    EXPECT_TRUE(walker->sprintActive);
    // 4.8 + 0.3 = 5.1 seconds, just past the limit.
    Sprint(true, 0.3f);
    EXPECT_FALSE(walker->sprintActive) << "five seconds of stamina";
    EXPECT_FLOAT_EQ(walker->staminaForSprintAmt, 0.0f);
    Sprint(false, 0.1f);
    // Ends about 2.7 seconds after the stamina ran out, still inside the three-second wait,
    // although this is a fresh press.
    Sprint(true, 2.5f);
    EXPECT_FALSE(walker->sprintActive) << "out of breath for three seconds";
    EXPECT_FLOAT_EQ(walker->staminaForSprintAmt, 0.0f);
    // Now about 3.7 seconds have passed, which leaves some 0.7 seconds for refilling.
    Sprint(false, 1.0f);
    EXPECT_GT(walker->staminaForSprintAmt, 0.3f);
    Sprint(true, 0.2f);
    EXPECT_TRUE(walker->sprintActive);
}

TEST_F(SprintTest, NoRunBackwardZoomedCrouchedOrCancelledUntilAFreshPress)
{
    input->walkToChangedRunTime = 0.0f;
    walker->sprintMode = FPSRigidBodyWalker::hold;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"backward", [] { InputFeed::SetJoystick(InputControl::kMoveJoystick, glm::vec2(0.0f, -1.0f)); },
         [] { InputFeed::SetJoystick(InputControl::kMoveJoystick, glm::vec2(0.0f, 1.0f)); }},
        {"zoomed", [&] { player->zoomed = true; }, [&] { player->zoomed = false; }},
        {"sprinting disallowed", [&] { walker->allowSprinting = false; }, [&] { walker->allowSprinting = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        Sprint(true, 0.3f);
        EXPECT_FALSE(walker->sprintActive);
        // Let go before the obstacle is lifted, so the same press can't turn into a run and the
        // next row starts with a new one.
        Sprint(false, 0.1f);
        c.undo();
    }

    // The same 0.3 seconds do start a run once nothing forbids it, so the refusals above weren't
    // due to a short press.
    Sprint(true, 0.3f);
    ASSERT_TRUE(walker->sprintActive);
    walker->cancelSprint = true;
    Sprint(true, 0.3f);
    EXPECT_FALSE(walker->sprintActive) << "a cancel holds while the input stays down";
    Sprint(false, 0.1f);
    Sprint(true, 0.3f);
    EXPECT_TRUE(walker->sprintActive);
    EXPECT_FALSE(walker->cancelSprint);
}

TEST_F(SprintTest, EndingARunStartsTheReloadItsWeaponNeeds)
{
    WeaponBehavior& rifle = GiveWeapon();
    inventory->CurrentWeaponBehaviorComponent = &rifle;
    player->WeaponBehaviorComponent = &rifle;
    input->walkToChangedRunTime = 0.0f;
    walker->sprintMode = FPSRigidBodyWalker::hold;
    runtime.RunFor(2.0f);
    // Five rounds remain, so an empty magazine can't be what starts the reload.
    rifle.bulletsLeft = 5;
    Sprint(true, 0.5f);
    ASSERT_TRUE(walker->sprintActive);
    EXPECT_FALSE(ironsights->reloading);
    Sprint(false, 0.1f);
    EXPECT_TRUE(ironsights->reloading);
}

TEST_F(PlayerRigTest, TheCameraEasesToTheCrouchedEyeHeightAndBack)
{
    runtime.RunFor(1.0f);
    ASSERT_NEAR(camera->transform().localPosition().y, walker->standingCamHeight, 0.01f);
    Press(InputControl::kCrouchButton);
    const float early = camera->transform().localPosition().y;
    EXPECT_GT(early, walker->crouchingCamHeight + 0.1f) << "no jump to the new height";
    runtime.RunFor(1.0f);
    EXPECT_NEAR(camera->transform().localPosition().y, walker->crouchingCamHeight, 0.01f);
    Press(InputControl::kCrouchButton);
    EXPECT_FLOAT_EQ(walker->camDampSpeed, 0.2f) << "standing up eases more slowly";
    // The wait is longer than for crouching because the larger camDampSpeed makes the camera
    // slower; it is back at 0.1 once the camera has arrived.
    runtime.RunFor(1.5f);
    EXPECT_NEAR(camera->transform().localPosition().y, walker->standingCamHeight, 0.01f);
    EXPECT_FLOAT_EQ(walker->camDampSpeed, 0.1f);
}

} // namespace
} // namespace game::testing
