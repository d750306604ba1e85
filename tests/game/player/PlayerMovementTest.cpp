#include "PlayerRig.h"

#include "engine/core/Object.h"
#include "game/player/Ladder.h"

#include <cmath>

namespace game::testing {
namespace {

using engine::InputFeed;

class PlayerMovementTest : public PlayerRigTest {};

// The player's position is the capsule's centre: on the floor it sits half the standing height up.
TEST_F(PlayerMovementTest, StandsGroundedWithTheCapsuleCentreAtHalfItsHeight)
{
    runtime.RunFor(1.0f);
    EXPECT_TRUE(walker->grounded);
    EXPECT_FALSE(walker->falling);
    EXPECT_NEAR(Position().y, 1.0f, 0.05f);
    EXPECT_NEAR(Position().x, 0.0f, 1e-3f);
}

struct SpeedCase {
    const char* name;
    glm::vec2 stick;
    float speed;
};

class WalkSpeedTest : public PlayerRigTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(WalkSpeedTest, JoystickDeflectionGivesTheSpeed)
{
    runtime.RunFor(0.6f);
    InputFeed::SetJoystick(InputControl::kMoveJoystick, GetParam().stick);
    runtime.RunFor(1.5f);
    EXPECT_NEAR(HorizontalSpeed(), GetParam().speed, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Stick, WalkSpeedTest,
                         ::testing::Values(SpeedCase{"InsideTheDeadZone", {0.0f, 0.19f}, 0.0f},
                                           SpeedCase{"SixTenths", {0.0f, 0.6f}, 3.0f},
                                           SpeedCase{"FullForward", {0.0f, 1.0f}, 6.0f},
                                           SpeedCase{"FullBackward", {0.0f, -1.0f}, 6.0f},
                                           SpeedCase{"FullDiagonal", {0.70711f, 0.70711f}, 4.24f}),
                         [](const auto& param) { return std::string(param.param.name); });

// A player standing still stays on the ground it stands on only while that ground stays: the
// first probe after it goes, moves or stops being solid finds the player in the air.
TEST_F(PlayerMovementTest, GroundThatGoesFromUnderAStandingPlayerIsMissedAtOnce)
{
    struct Case {
        const char* name;
        void (*change)(engine::BoxCollider& floor);
    };
    const Case cases[] = {
        {"switched off", [](engine::BoxCollider& ground) { ground.SetEnabled(false); }},
        {"deactivated", [](engine::BoxCollider& ground) { ground.gameObject().SetActive(false); }},
        {"made a trigger", [](engine::BoxCollider& ground) { ground.SetIsTrigger(true); }},
        {"moved away", [](engine::BoxCollider& ground) {
             ground.transform().SetPosition(glm::vec3(0.0f, -0.5f, 30.0f));
             engine::Physics::SyncTransforms();
         }},
    };
    for (const Case& c : cases) {
        // Each case starts on the floor put back into the world and the body at rest on it.
        floor->gameObject().SetActive(true);
        floor->SetEnabled(false);
        floor->SetEnabled(true);
        floor->SetIsTrigger(false);
        floor->transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
        body->transform().SetPosition(glm::vec3(0.0f, 1.02f, 0.0f));
        engine::Physics::SyncTransforms();
        glm::vec3 last(0.0f);
        for (int step = 0; step < 200 && Position() != last; ++step) {
            last = Position();
            runtime.Tick(0.02f);
        }
        ASSERT_TRUE(Position() == last) << c.name << ": the body never came to rest";
        ASSERT_TRUE(walker->grounded) << c.name;
        c.change(*floor);
        // One frame as long as a physics step: the probe runs once, before the body has moved.
        runtime.Tick(0.02f);
        EXPECT_FALSE(walker->grounded) << c.name;
    }
}

TEST_F(PlayerMovementTest, KeyboardForwardWalksLikeAFullStickAndStopsWithoutSliding)
{
    runtime.RunFor(0.6f);
    InputFeed::SetButton(InputControl::kForwardButton, true);
    runtime.RunFor(1.5f);
    EXPECT_NEAR(HorizontalSpeed(), 6.0f, 0.1f);
    EXPECT_GT(Position().z, 5.0f);
    InputFeed::SetButton(InputControl::kForwardButton, false);
    runtime.RunFor(0.5f);
    EXPECT_LT(HorizontalSpeed(), 0.05f);
}

TEST_F(PlayerMovementTest, JumpRisesTwoUnitsAndLands)
{
    runtime.RunFor(1.0f);
    const float start = Position().y;
    Press(InputControl::kJumpButton);
    EXPECT_TRUE(walker->jumping);
    float top = start;
    for (int i = 0; i < 120; ++i) {
        runtime.Tick();
        top = std::max(top, Position().y);
    }
    EXPECT_NEAR(top - start, 2.0f, 0.15f);
    EXPECT_TRUE(walker->grounded);
    EXPECT_FALSE(walker->jumping);
    EXPECT_FLOAT_EQ(player->hitPoints, 100.0f);
}

// A second jump needs the button released and 0.35 s on the ground; pressing in mid-air does nothing.
TEST_F(PlayerMovementTest, JumpReArmsOnlyAfterReleaseAndTimeOnTheGround)
{
    runtime.RunFor(1.0f);
    InputFeed::SetButton(InputControl::kJumpButton, true);
    runtime.RunFor(0.2f);
    InputFeed::SetButton(InputControl::kJumpButton, false);
    runtime.RunFor(0.1f);
    ASSERT_FALSE(walker->grounded);
    const float riseSpeed = body->velocity().y;
    Press(InputControl::kJumpButton);
    EXPECT_LT(body->velocity().y, riseSpeed) << "a press in mid-air pushed the player up again";

    // Held through the landing: no jump on touching down.
    InputFeed::SetButton(InputControl::kJumpButton, true);
    RunUntilLanded();
    ASSERT_TRUE(walker->grounded);
    runtime.RunFor(0.5f);
    EXPECT_TRUE(walker->grounded);
    EXPECT_FALSE(walker->jumping);

    // Released and pressed again right after a landing: refused until 0.35 s have passed.
    InputFeed::SetButton(InputControl::kJumpButton, false);
    runtime.Tick();
    Press(InputControl::kJumpButton);
    ASSERT_TRUE(walker->jumping);
    RunUntilLanded();
    Press(InputControl::kJumpButton);
    EXPECT_FALSE(walker->jumping);
    runtime.RunFor(0.4f);
    Press(InputControl::kJumpButton);
    EXPECT_TRUE(walker->jumping);
}

struct FallCase {
    const char* name;
    float height;
    bool water;
    float damage;
};

class FallDamageTest : public PlayerRigTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallDamageTest, FallsAboveTheThresholdHurtByTwicePerUnit)
{
    if (GetParam().water) {
        engine::BoxCollider* water = MakeBox("Water", glm::vec3(0.0f, 0.3f, 0.0f), glm::vec3(10.0f, 0.6f, 10.0f), true);
        water->gameObject().SetTag("Water");
    }
    body->transform().SetPosition(glm::vec3(0.0f, 1.0f + GetParam().height, 0.0f));
    engine::Physics::SyncTransforms();
    RunUntilLanded();
    ASSERT_TRUE(walker->grounded);
    EXPECT_NEAR(100.0f - player->hitPoints, GetParam().damage, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Heights, FallDamageTest,
                         ::testing::Values(FallCase{"FiveUnits", 5.0f, false, 0.0f},
                                           FallCase{"JustBelowTheThreshold", 5.4f, false, 0.0f},
                                           FallCase{"SixUnits", 6.0f, false, 12.0f},
                                           FallCase{"TenUnits", 10.0f, false, 20.0f},
                                           FallCase{"TenUnitsIntoWater", 10.0f, true, 0.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

// Leaving the ground keeps the first-person view; a landing ends a third-person view.
TEST_F(PlayerMovementTest, AirborneKeepsTheViewAndLandingReturnsToFirstPerson)
{
    body->transform().SetPosition(glm::vec3(0.0f, 4.0f, 0.0f));
    runtime.RunFor(0.2f);
    ASSERT_TRUE(walker->falling);
    runtime.Tick();
    EXPECT_FALSE(cameraControl->thirdPerson);
    EXPECT_FALSE(look->thirdPerson);
    cameraControl->thirdPerson = true;
    RunUntilLanded();
    runtime.Tick();
    EXPECT_FALSE(cameraControl->thirdPerson);
    EXPECT_FALSE(look->thirdPerson);
}

TEST_F(PlayerMovementTest, CrouchShrinksTheCapsuleAndStandsOnlyWithHeadroom)
{
    runtime.RunFor(1.0f);
    Press(InputControl::kCrouchButton);
    EXPECT_TRUE(walker->crouched);
    runtime.RunFor(0.6f);
    EXPECT_FLOAT_EQ(capsule->height(), walker->crouchingCapsuleHeight);
    EXPECT_TRUE(walker->grounded);
    EXPECT_NEAR(Position().y, walker->crouchingCapsuleHeight * 0.5f, 0.05f);

    // A low ceiling: the top of a standing player would be at 2, the slab's underside is at 1.6.
    engine::BoxCollider* ceiling = MakeBox("Ceiling", glm::vec3(0.0f, 1.85f, 0.0f), glm::vec3(4.0f, 0.5f, 4.0f));
    engine::Physics::SyncTransforms();
    Press(InputControl::kCrouchButton);
    EXPECT_TRUE(walker->crouched);

    engine::Object::DestroyImmediate(&ceiling->gameObject());
    engine::Physics::SyncTransforms();
    Press(InputControl::kCrouchButton);
    EXPECT_FALSE(walker->crouched);
    // A press within the crouch delay of the last change is ignored.
    Press(InputControl::kCrouchButton);
    EXPECT_FALSE(walker->crouched);
    runtime.RunFor(1.0f);
    EXPECT_FLOAT_EQ(capsule->height(), walker->standingCapsuleheight);
    EXPECT_NEAR(Position().y, 1.0f, 0.05f);
}

// The head under water: drowning after 10 s, 7 damage from 15 s on every 1.75 s, over when surfacing.
TEST_F(PlayerMovementTest, DrowningStartsAfterTwoThirdsOfTheBreathAndHurtsInTicks)
{
    runtime.RunFor(0.5f);
    engine::BoxCollider* water = MakeBox("Water", glm::vec3(0.0f, 2.5f, 0.0f), glm::vec3(10.0f, 5.0f, 10.0f), true);
    water->gameObject().SetTag("Water");
    engine::Physics::SyncTransforms();
    for (int i = 0; i < 10 && !walker->holdingBreath; ++i) runtime.Tick();
    ASSERT_TRUE(walker->holdingBreath);
    const float dived = engine::Time::time();
    const auto runUntil = [&](float seconds) {
        while (engine::Time::time() - dived < seconds) runtime.Tick();
    };
    runUntil(9.8f);
    EXPECT_FALSE(walker->drowning);
    runUntil(10.2f);
    EXPECT_TRUE(walker->drowning);
    runUntil(14.8f);
    EXPECT_FLOAT_EQ(player->hitPoints, 100.0f);
    runUntil(15.2f);
    EXPECT_FLOAT_EQ(player->hitPoints, 93.0f);
    runUntil(16.6f);
    EXPECT_FLOAT_EQ(player->hitPoints, 93.0f);
    runUntil(16.9f);
    EXPECT_FLOAT_EQ(player->hitPoints, 86.0f);

    engine::Object::DestroyImmediate(&water->gameObject());
    runtime.RunFor(0.1f);
    EXPECT_FALSE(walker->holdingBreath);
    EXPECT_FALSE(walker->drowning);
}

} // namespace
} // namespace game::testing


namespace game::testing {
namespace {

// Walking into a ladder's volume holds the player on it and forward input climbs; leaving the
// volume at the top ends the climb and holds the next jump back.
TEST_F(PlayerRigTest, LadderHoldsThePlayerOnItAndForwardClimbs)
{
    engine::BoxCollider* volume = MakeBox("Ladder", glm::vec3(0.0f, 2.0f, 2.5f), glm::vec3(1.5f, 4.0f, 1.0f), true);
    auto* ladder = volume->gameObject().AddComponent<Ladder>();
    engine::GameObject* hold = engine::GameObject::Create("Target", &volume->transform());
    hold->transform().SetPosition(glm::vec3(0.3f, 0.0f, 2.4f));
    engine::GameObject* face = engine::GameObject::Create("Ro", &volume->transform());
    face->transform().SetPosition(glm::vec3(0.3f, 0.0f, 4.0f));
    ladder->target = &hold->transform();
    ladder->ro = &face->transform();
    engine::Physics::SyncTransforms();
    runtime.RunFor(0.6f);

    InputFeed::SetJoystick(InputControl::kMoveJoystick, glm::vec2(0.0f, 1.0f));
    float start = 0.0f;
    for (int i = 0; i < 120 && !walker->climbing; ++i) runtime.Tick();
    ASSERT_TRUE(walker->climbing);
    start = Position().y;
    runtime.RunFor(0.5f);
    EXPECT_TRUE(walker->climbing);
    EXPECT_GT(Position().y - start, 1.0f);
    EXPECT_NEAR(Position().x, 0.3f, 0.05f);
    EXPECT_NEAR(Position().z, 2.4f, 0.05f);

    for (int i = 0; i < 240 && walker->climbing; ++i) runtime.Tick();
    EXPECT_FALSE(walker->climbing);
    EXPECT_FALSE(walker->jumpBtn);
    EXPECT_GT(Position().y, 4.0f);
}

} // namespace
} // namespace game::testing
