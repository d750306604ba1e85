/*
 * Checks the weapon's procedural motion: the rise after a switch, the kick of a shot, the shift
 * for aiming, the walking bob and the landing dip. The tests that measure the pivot first let the
 * weapon settle for half a second, store that place in `rest` and read later movement as an offset
 * from it. They check both that a motion happens and that it dies away.
 */
#include "PlayerRig.h"

#include <glm/geometric.hpp>

namespace game::testing {
namespace {

using engine::InputFeed;

class WeaponMotionTest : public PlayerRigTest {
protected:
    // Means something only once `rest` has been taken; before that it is the plain local position.
    glm::vec3 PivotOffset() const { return glm::vec3(pivot->transform().localPosition()) - rest; }
    void Run(float seconds) { runtime.RunFor(seconds); }

    glm::vec3 rest{0.0f};
};

TEST_F(WeaponMotionTest, AWeaponTakenInHandRisesToItsRestHeight)
{
    GiveWeapon();
    // A switch starts the weapon 0.3 below where it rests.
    weapon->transform().SetLocalPosition(glm::vec3(0.0f, -0.3f, 0.0f));
    Run(0.1f);
    const float rising = weapon->transform().localPosition().y;
    EXPECT_GT(rising, -0.3f);
    EXPECT_LT(rising, 0.0f) << "it comes up, it does not jump up";
    Run(0.5f);
    EXPECT_NEAR(glm::length(glm::vec3(weapon->transform().localPosition())), 0.0f, 1e-4f);
}

TEST_F(WeaponMotionTest, AShotKicksTheWeaponBackAndItSettles)
{
    GiveWeapon();
    Run(0.5f);
    rest = pivot->transform().localPosition();
    InputFeed::SetButton(InputControl::kFireButton, true);
    runtime.Tick();
    InputFeed::SetButton(InputControl::kFireButton, false);
    // The button was down for one frame; this second frame lets the kick show before it is read.
    runtime.Tick();
    ASSERT_LT(weapon->bulletsLeft, 30) << "the shot went";
    EXPECT_LT(PivotOffset().z, -0.5f * weaponMotion->kickBack);
    Run(1.0f);
    EXPECT_LT(glm::length(PivotOffset()), 1e-3f);
}

TEST_F(WeaponMotionTest, AimingBringsTheWeaponToTheMiddleAndBack)
{
    GiveWeapon();
    Run(0.5f);
    rest = pivot->transform().localPosition();
    player->zoomed = true;
    Run(weaponMotion->aimTime + 0.1f);
    EXPECT_LT(glm::distance(PivotOffset(), glm::vec3(weaponMotion->aimOffset)), 1e-3f);
    player->zoomed = false;
    Run(weaponMotion->aimTime + 0.1f);
    EXPECT_LT(glm::length(PivotOffset()), 1e-3f);
}

TEST_F(WeaponMotionTest, WalkingBobsTheWeaponAndALandingDipsIt)
{
    GiveWeapon();
    Run(0.5f);
    rest = pivot->transform().localPosition();
    InputFeed::SetJoystick(InputControl::kMoveJoystick, glm::vec2(0.0f, 1.0f));
    // The bob swings to both sides through zero, so the peak is tracked; a single reading could
    // catch it near the middle.
    float widest = 0.0f;
    for (float t = 0.0f; t < 1.5f; t += kFrame) {
        runtime.Tick();
        widest = std::max(widest, std::abs(PivotOffset().x));
    }
    EXPECT_GT(widest, 0.3f * weaponMotion->bobAmount);
    InputFeed::SetJoystick(InputControl::kMoveJoystick, glm::vec2(0.0f));
    Run(1.5f);
    EXPECT_LT(glm::length(PivotOffset()), 1e-3f) << "standing still, it settles";

    Press(InputControl::kJumpButton);
    RunUntilLanded();
    // Starts at the rest height, so only movement below it counts.
    float lowest = 0.0f;
    for (float t = 0.0f; t < 0.3f; t += kFrame) {
        runtime.Tick();
        lowest = std::min(lowest, PivotOffset().y);
    }
    EXPECT_LT(lowest, -0.005f);
    Run(1.5f);
    EXPECT_LT(glm::length(PivotOffset()), 1e-3f);
}

} // namespace
} // namespace game::testing
