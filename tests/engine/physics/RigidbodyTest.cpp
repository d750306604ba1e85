/*
 * Puts rigid bodies into small scenes, advances them a known number of physics steps and compares
 * velocity, position and sleep state with hand-worked values. A typical test makes a collider,
 * attaches a body with AddBody, sets or pushes it, calls Steps, then reads the result. The
 * RigidbodyTest fixture fixes the step at 0.02 s, so times come from step counts: 50 steps are one
 * second. Tests that need another step length call UseStep again and drive the runtime directly.
 */
#include "PhysicsScene.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::AddBody;
using testing::MakeBox;
using testing::MakeSphere;

class RigidbodyTest : public ::testing::Test {
protected:
    // Has to agree with the frame length in Steps; with any other value a frame would no longer
    // run exactly one step.
    void SetUp() override { testing::UseStep(0.02f); }
    // Exactly `steps` physics steps (each frame of the fixed step length runs one).
    void Steps(int steps) { runtime.RunFrames(steps, 0.02f); }

    Runtime runtime;
};

TEST_F(RigidbodyTest, ABodyFallsUnderGravityAndWritesItsTransform)
{
    Rigidbody* body = AddBody(*MakeSphere("Ball", {0, 10, 0}));
    Steps(50);
    // Half g t squared after one second, give or take what a 50-step integration adds.
    EXPECT_NEAR(body->transform().position().y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(body->velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(body->transform().position().x, 0.0f, 1e-5f);

    // Gravity follows the world setting at once and each body's switch.
    Physics::SetGravity({0, 0, 0});
    body->SetVelocity({0, 0, 0});
    Steps(10);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-5f);
    Physics::SetGravity({0, -9.81f, 0});
    body->SetUseGravity(false);
    Steps(10);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-5f);
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
}

TEST_F(RigidbodyTest, TheStepFollowsTheFixedTimeStepWhenItChanges)
{
    Rigidbody* body = AddBody(*MakeSphere("Ball", {0, 0, 0}));
    runtime.RunFor(0.5f, 0.02f);
    // Frames stay at 0.02 s, so each now holds four steps. A world that went on using 0.02 s for
    // those steps would add four times the speed in the second half and end near -24.5 instead of
    // -9.81.
    testing::UseStep(0.005f);
    runtime.RunFor(0.5f, 0.02f);
    EXPECT_NEAR(body->velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(body->transform().position().y, -0.5f * 9.81f, 0.15f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByMassAndStep)
{
    struct Case {
        ForceMode mode;
        float expected; // speed after one step of a 2 kg body given (1, 0, 0)
    };
    // Force is divided by the mass and multiplied by the step: 1 / 2 * 0.02 = 0.01. Acceleration
    // skips the mass, Impulse skips the step (1 / 2 = 0.5), and VelocityChange skips both.
    const Case cases[] = {{ForceMode::Force, 0.5f * 0.02f},
                          {ForceMode::Acceleration, 0.02f},
                          {ForceMode::Impulse, 0.5f},
                          {ForceMode::VelocityChange, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* body = AddBody(*MakeSphere("Ball", {0, 0, 0}), false);
        body->SetMass(2.0f);
        body->AddForce({1, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f);
        // Forces last one step only.
        Steps(1);
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f);

        body->AddRelativeTorque({0, 0, 0}, c.mode);
        body->transform().SetRotation(Quaternion::Euler(0, 90, 0));
        // Lets the body take over the rotation set on its transform before the relative force is
        // turned by it. The velocity is cleared afterwards, so only the new push is measured.
        Steps(1);
        body->SetVelocity({0, 0, 0});
        body->AddRelativeForce({1, 0, 0}, c.mode);
        Steps(1);
        // The body's right is the world's back after a quarter turn about Y.
        EXPECT_NEAR(body->velocity().z, -c.expected, 1e-4f);
        // The next case places its ball at the origin too, where this one could overlap it and
        // push it.
        Object::DestroyImmediate(&body->gameObject());
    }
}

TEST_F(RigidbodyTest, TorqueSpinsUpToTheAngularLimitAndOffCentreForcesTurn)
{
    Rigidbody* body = AddBody(*MakeBox("Crate", {0, 0, 0}), false);
    // Drag would take a little off the spin in the step and miss the exact 3.
    body->SetAngularDrag(0.0f);
    body->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(body->angularVelocity().y, 3.0f, 1e-3f);
    body->AddTorque({0, 100, 0}, ForceMode::VelocityChange);
    Steps(1);
    // The two pushes would add up to 103. The length of the spin is held at the body's limit
    // instead of growing past it.
    EXPECT_NEAR(glm::length(glm::vec3(body->angularVelocity())), body->maxAngularVelocity(), 1e-3f);

    Rigidbody* pushed = AddBody(*MakeBox("Pushed", {5, 0, 0}), false);
    pushed->AddForceAtPosition({0, 0, 1}, {6, 0, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_GT(pushed->velocity().z, 0.0f);
    // The arm from the centre is (1, 0, 0), and its cross product with the force (0, 0, 1) is (0,
    // -1, 0). The point lies outside the box, whose face is at x 5.5; the force still counts at
    // the given position.
    EXPECT_LT(pushed->angularVelocity().y, 0.0f) << "pushing +Z at +X turns the box about -Y";
}

TEST_F(RigidbodyTest, ConstraintsFreezeTheirAxes)
{
    Rigidbody* body = AddBody(*MakeBox("Crate", {0, 0, 0}));
    body->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionX |
                         RigidbodyConstraints::FreezeRotation);
    body->AddForce({3, 0, 3}, ForceMode::VelocityChange);
    body->AddTorque({1, 2, 3}, ForceMode::VelocityChange);
    Steps(30);
    const Vector3 position = body->transform().position();
    EXPECT_NEAR(position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(position.y, 0.0f, 1e-5f);
    // Z is the only free axis: 3 m/s over 30 * 0.02 = 0.6 s gives 1.8. The push along X, the
    // torque and gravity must leave no trace.
    EXPECT_NEAR(position.z, 3.0f * 0.6f, 1e-3f);
    EXPECT_LT(Quaternion::Angle(body->transform().rotation(), Quaternion::identity), 1e-2f);

    body->SetConstraints(RigidbodyConstraints::None);
    Steps(10);
    EXPECT_LT(body->transform().position().y, -0.1f);
}

TEST_F(RigidbodyTest, ChangingMassKinematicsOrShapeKeepsAMovingBodyMoving)
{
    Rigidbody* body = AddBody(*MakeSphere("Ball", {0, 0, 0}), false);
    body->SetVelocity({3, 0, 0});
    Steps(1);
    // The mass, the shape and the kinematic state all change without a step in between, so a
    // velocity lost in any of these rebuilds would show in the next one. Two steps at 3 m/s make
    // 0.12.
    body->SetMass(5.0f);
    body->gameObject().AddComponent<BoxCollider>();
    body->SetIsKinematic(true);
    body->SetIsKinematic(false);
    Steps(1);
    EXPECT_NEAR(body->velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(body->transform().position().x, 0.12f, 1e-4f);

    // A disabled body keeps its velocity for when it comes back.
    body->SetEnabled(false);
    EXPECT_NEAR(body->velocity().x, 3.0f, 1e-4f);
    Steps(1);
    body->SetEnabled(true);
    Steps(1);
    // Three steps of 0.06 have moved the body. The step spent disabled adds nothing, and the
    // velocity carries on unchanged afterwards.
    EXPECT_NEAR(body->transform().position().x, 0.18f, 1e-4f);
}

TEST_F(RigidbodyTest, TurningBodiesKinematicAndBackLeavesTheOthersFallingAndNoForceBehind)
{
    Rigidbody* first = AddBody(*MakeSphere("First", {0, 0, 0}));
    Rigidbody* pushed = AddBody(*MakeSphere("Pushed", {5, 0, 0}), false);
    Rigidbody* last = AddBody(*MakeSphere("Last", {10, 0, 0}));
    pushed->AddForce({100, 0, 0}, ForceMode::Force);
    pushed->SetIsKinematic(true);
    Steps(1);
    pushed->SetIsKinematic(false);
    // Switched on and back within one frame, so this body misses no step and must have the same
    // two steps of gravity as the one never touched, about -0.392.
    first->SetIsKinematic(true);
    first->SetIsKinematic(false);
    Steps(1);
    // The force pushed while it was dynamic went with the step it sat out.
    EXPECT_NEAR(pushed->velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(first->velocity().y, -2.0f * 0.02f * 9.81f, 1e-3f);
    EXPECT_NEAR(last->velocity().y, -2.0f * 0.02f * 9.81f, 1e-3f);
}

TEST_F(RigidbodyTest, DragSlowsABodyDown)
{
    Rigidbody* body = AddBody(*MakeSphere("Ball", {0, 0, 0}), false);
    body->SetDrag(1.0f);
    body->SetVelocity({10, 0, 0});
    Steps(1);
    // Drag divides by 1 + drag * step, giving 9.804. The simpler 10 * (1 - 0.02) = 9.8 differs by
    // about 0.004, and the tolerance is tight enough to tell them apart.
    EXPECT_NEAR(body->velocity().x, 10.0f / 1.02f, 1e-3f);
}

TEST_F(RigidbodyTest, AnExplosionPushesBodiesAwayFallingOffWithDistanceAndLiftsThemWithTheModifier)
{
    struct Placed {
        Rigidbody* body;
        float distance;
    };
    std::vector<Placed> bodies;
    for (float distance : {1.0f, 3.0f, 6.0f}) bodies.push_back({AddBody(*MakeSphere("Ball", {distance, 0, 0}), false), distance});
    for (const Placed& placed : bodies) placed.body->AddExplosionForce(10.0f, {0, 0, 0}, 5.0f, 0.0f, ForceMode::Impulse);
    Steps(1);
    // The push fades linearly to zero at the radius and is measured to the ball's centre: 8 at
    // distance 1 and 4 at distance 3. The ball at 6 is outside and must stay exactly still.
    EXPECT_NEAR(bodies[0].body->velocity().x, 10.0f * (1.0f - 1.0f / 5.0f), 1e-3f);
    EXPECT_NEAR(bodies[1].body->velocity().x, 10.0f * (1.0f - 3.0f / 5.0f), 1e-3f);
    EXPECT_EQ(bodies[2].body->velocity(), Vector3(0, 0, 0)) << "beyond the radius";
    EXPECT_NEAR(bodies[0].body->velocity().y, 0.0f, 1e-5f);

    Rigidbody* lifted = AddBody(*MakeSphere("Lifted", {0, 0, 20}), false);
    lifted->AddExplosionForce(10.0f, {0, 0, 18}, 5.0f, 2.0f, ForceMode::VelocityChange);
    Steps(1);
    const Vector3 velocity = lifted->velocity();
    EXPECT_GT(velocity.y, 0.0f);
    EXPECT_GT(velocity.z, 0.0f);
    // The modifier tilts the push upwards but leaves its strength alone, which still follows the
    // real distance 2: 10 * 0.6 = 6. Measuring from a point 2 lower would give sqrt(8) and only
    // about 4.3.
    EXPECT_NEAR(glm::length(glm::vec3(velocity)), 10.0f * (1.0f - 2.0f / 5.0f), 1e-3f);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndPushesDynamicBodies)
{
    MakeBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    BoxCollider* pusherBox = MakeBox("Pusher", {-2, 0.5f, 0});
    Rigidbody* pusher = AddBody(*pusherBox);
    pusher->SetIsKinematic(true);
    Rigidbody* crate = AddBody(*MakeBox("Crate", {0, 0.5f, 0}));
    Steps(10);
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-5f) << "no gravity on a kinematic body";

    // One target per step, starting at i = 1 so that the first call already asks for movement.
    // Each target is 0.05 further on, a speed of 2.5 m/s, and the last is -2 + 3 = 1.
    for (int i = 1; i <= 60; ++i) {
        pusher->MovePosition({-2.0f + 0.05f * static_cast<float>(i), 0.5f, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f);
    // The pusher's front face ends at x 1.5, so a crate in front of it has its centre at about 2
    // or beyond; 1.9 leaves room for slight overlap.
    EXPECT_GT(crate->transform().position().x, 1.9f) << "the crate was pushed ahead of the pusher";

    // Moving a dynamic body's transform places it there.
    crate->transform().SetPosition({10, 0.5f, 10});
    Steps(1);
    EXPECT_NEAR(crate->transform().position().x, 10.0f, 0.05f);
    EXPECT_NEAR(crate->position().z, 10.0f, 0.05f);
}

TEST_F(RigidbodyTest, AKinematicBodyAtRestLetsWhatLiesOnItSleepAndWakesItWhenItMovesOn)
{
    BoxCollider* liftBox = MakeBox("Lift", {0, 0, 0}, {4, 1, 4});
    Rigidbody* lift = AddBody(*liftBox);
    lift->SetIsKinematic(true);
    Rigidbody* crate = AddBody(*MakeBox("Crate", {0, 1, 0}));
    for (int i = 1; i <= 10; ++i) {
        lift->MovePosition({0, 0.02f * static_cast<float>(i), 0});
        Steps(1);
    }
    // A kinematic body takes its velocity from the distance covered in a step: 0.02 / 0.02 = 1
    // m/s. A single step without a new target must bring it back to exactly zero, or the crate
    // would be kept awake.
    EXPECT_NEAR(glm::length(glm::vec3(lift->velocity())), 1.0f, 1e-3f);
    Steps(1);
    EXPECT_EQ(lift->velocity(), Vector3(0.0f)) << "a stopped lift stands still";
    Steps(300);
    EXPECT_TRUE(crate->IsSleeping());
    // The lift stopped at 0.2, and half of each box, 0.5 and 0.5, comes on top of that.
    EXPECT_NEAR(crate->transform().position().y, 1.2f, 0.02f);

    // Goes on from 0.2, where the lift stands, so there is no jump. After 25 steps it is at 0.7,
    // and a crate that woke and rode along is at 1.7.
    for (int i = 1; i <= 25; ++i) {
        lift->MovePosition({0, 0.2f + 0.02f * static_cast<float>(i), 0});
        Steps(1);
    }
    EXPECT_FALSE(crate->IsSleeping());
    EXPECT_NEAR(crate->transform().position().y, 1.7f, 0.03f) << "carried up with the lift";
}

TEST_F(RigidbodyTest, WhatRestsOnAKinematicBodyStaysAsleepThroughItsSettingsAndStaysOnItWhenItTurnsKinematic)
{
    MakeBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    Rigidbody* lift = AddBody(*MakeBox("Lift", {0, 0.5f, 0}, {4, 1, 4}));
    lift->SetIsKinematic(true);
    Rigidbody* crate = AddBody(*MakeBox("Crate", {0, 1.5f, 0}));
    // A dynamic block with a crate on it, to be turned kinematic once both sleep.
    Rigidbody* block = AddBody(*MakeBox("Block", {6, 0.5f, 0}, {2, 1, 2}));
    Rigidbody* load = AddBody(*MakeBox("Load", {6, 1.5f, 0}));
    Steps(300);
    // Asserted rather than expected: the checks below are about staying asleep and say nothing
    // unless both boxes got there first.
    ASSERT_TRUE(crate->IsSleeping());
    ASSERT_TRUE(load->IsSleeping());

    // Settings wake a body in the library; a kinematic one left where it stands goes back to
    // sleep before the step, and what rests on it sleeps on.
    lift->SetUseGravity(false);
    Steps(3);
    lift->SetConstraints(RigidbodyConstraints::FreezeRotation);
    Steps(3);
    EXPECT_TRUE(crate->IsSleeping());
    EXPECT_EQ(lift->velocity(), Vector3(0.0f));

    block->SetIsKinematic(true);
    Steps(200);
    // The block's top is at y 1 and the load's half height is 0.5. A load no longer held up by the
    // block would end lower.
    EXPECT_NEAR(load->transform().position().y, 1.5f, 0.02f) << "the load still lies on the block";
    EXPECT_TRUE(load->IsSleeping());
}

TEST_F(RigidbodyTest, SleepingBodiesStayUntilWoken)
{
    Rigidbody* body = AddBody(*MakeSphere("Ball", {0, 5, 0}));
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    Steps(10);
    // The ball hangs in mid-air with gravity on, so standing still shows that a sleeping body is
    // left out of the motion altogether. After waking, ten steps drop it by about 0.2.
    EXPECT_NEAR(body->transform().position().y, 5.0f, 1e-5f);
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    Steps(10);
    EXPECT_LT(body->transform().position().y, 4.9f);
    // Forces wake a body too.
    body->Sleep();
    body->AddForce({0, 1, 0}, ForceMode::Impulse);
    // Checked before a step is run, so the force has to wake the body at the call itself.
    EXPECT_FALSE(body->IsSleeping());
}

TEST_F(RigidbodyTest, BodiesLyingOnTheFloorComeToRestAndFallAsleep)
{
    MakeBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    // A capsule on its side with a push to roll, one without, a sphere and a box, as the limbs of
    // a fallen body land.
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 2; ++i) {
        GameObject* limb = GameObject::Create("Limb");
        limb->transform().SetPosition({static_cast<float>(i) * 3.0f, 0.3f, 0});
        auto* capsule = limb->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.07f);
        capsule->SetHeight(0.65f);
        capsule->SetDirection(0);
        bodies.push_back(AddBody(*capsule));
        bodies.back()->SetMass(5.0f);
    }
    // Direction 0 lays the capsule along X, so this spin is about its own axis and makes it roll
    // along Z, the coordinate checked at the end.
    bodies[0]->SetAngularVelocity({2, 0, 0});
    bodies.push_back(AddBody(*MakeSphere("Head", {6, 0.3f, 0}, 0.15f)));
    bodies.push_back(AddBody(*MakeBox("Chest", {9, 0.4f, 0}, {0.46f, 0.46f, 0.26f})));
    Steps(500);
    for (const Rigidbody* body : bodies) {
        SCOPED_TRACE(body->gameObject().name());
        EXPECT_TRUE(body->IsSleeping());
        EXPECT_LT(glm::length(glm::vec3(body->angularVelocity())), 0.01f);
        // The floor's top is at y 0; a body that sank through it while settling would end below.
        EXPECT_GT(body->transform().position().y, 0.0f);
    }
    // The pushed capsule rolled on a little, but not away.
    EXPECT_LT(bodies[0]->transform().position().z, 1.0f);
}

TEST_F(RigidbodyTest, ChildCollidersMakeOneCompoundBodyWithAVolumeWeightedCentre)
{
    GameObject* root = GameObject::Create("Cart");
    root->transform().SetPosition({0, 10, 0});
    auto* body = root->AddComponent<Rigidbody>();
    GameObject* heavy = GameObject::Create("Heavy", &root->transform());
    heavy->transform().SetLocalPosition({1, 0, 0});
    auto* heavyBox = heavy->AddComponent<BoxCollider>();
    heavyBox->SetSize({2, 2, 2});
    GameObject* light = GameObject::Create("Light", &root->transform());
    light->transform().SetLocalPosition({-1, 0, 0});
    auto* lightBox = light->AddComponent<BoxCollider>();

    // Read before a step has run: the children find the body on their parent as soon as the
    // colliders are added.
    EXPECT_EQ(heavyBox->attachedRigidbody(), body);
    EXPECT_EQ(lightBox->attachedRigidbody(), body);
    // Volumes 8 and 1 at x +1 and -1.
    EXPECT_NEAR(body->centerOfMass().x, (8.0f - 1.0f) / 9.0f, 1e-4f);

    Steps(25);
    EXPECT_NEAR(heavy->transform().position().x - light->transform().position().x, 2.0f, 1e-4f);
    EXPECT_LT(light->transform().position().y, 9.0f);
    // Equal heights mean the cart didn't tip over, which holds because gravity acts at the
    // weighted centre and so causes no turn.
    EXPECT_NEAR(light->transform().position().y, heavy->transform().position().y, 1e-4f);

    // Without the body the colliders stay put as static ones.
    body->SetEnabled(false);
    EXPECT_EQ(heavyBox->attachedRigidbody(), nullptr);
    const float stoppedAt = heavy->transform().position().y;
    Steps(5);
    EXPECT_EQ(heavy->transform().position().y, stoppedAt);
}

TEST_F(RigidbodyTest, AColliderGivenANewParentJoinsOrLeavesTheBodiesAboveIt)
{
    GameObject* cart = GameObject::Create("Cart");
    cart->transform().SetPosition({0, 10, 0});
    auto* body = cart->AddComponent<Rigidbody>();
    cart->AddComponent<BoxCollider>();
    // Nested a level down, so that the new parent is not the body's own object.
    GameObject* rack = GameObject::Create("Rack", &cart->transform());
    BoxCollider* crate = MakeBox("Crate", {5, 10, 0});
    Steps(2); // long enough for the crate to be looked at as a static collider that stays put

    crate->transform().SetParent(&rack->transform());
    // Takes up the new parent, so attachedRigidbody is read only afterwards. The height difference
    // is measured from this point too, since the cart fell alone for the first two steps.
    Steps(1);
    EXPECT_EQ(crate->attachedRigidbody(), body);
    const float above = crate->transform().position().y - cart->transform().position().y;
    Steps(20);
    EXPECT_NEAR(crate->transform().position().y - cart->transform().position().y, above, 1e-4f);
    // The crate has to go down with the cart by about a metre. As a static collider it would have
    // stayed at its height of 10.
    EXPECT_LT(crate->transform().position().y, 9.0f);

    crate->transform().SetParent(nullptr);
    Steps(1);
    EXPECT_EQ(crate->attachedRigidbody(), nullptr);
    const float droppedAt = crate->transform().position().y;
    Steps(5);
    // Exact equality, because a crate that left the body is static again and must not be moved at
    // all, not even by the speed it had on the cart.
    EXPECT_EQ(crate->transform().position().y, droppedAt);
}

TEST_F(RigidbodyTest, InterpolatedBodiesShowPosesBetweenTheirSteps)
{
    testing::UseStep(0.05f);
    Rigidbody* body = AddBody(*MakeSphere("Ball", {0, 0, 0}), false);
    body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    body->SetVelocity({1, 0, 0});
    // Frames of 20 ms against steps of 50 ms: the shown pose trails the physics pose in between.
    for (int frame = 0; frame < 12; ++frame) {
        // Each call is a single frame, and as it is shorter than a step, some frames run none.
        // transform() then gives the shown pose and position() the simulated one.
        runtime.Tick(0.02f);
        const float shown = body->transform().position().x;
        const float simulated = body->position().x;
        EXPECT_LE(shown, simulated + 1e-5f);
        // At 1 m/s a step covers 0.05, the furthest the shown pose may lag behind. The extra 1e-5
        // allows for rounding.
        EXPECT_GE(shown, simulated - 0.05f - 1e-5f);
    }
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-4f) << "writing the shown pose doesn't move the body";
}

TEST_F(RigidbodyTest, BadContentValuesAreReportedAndReplaced)
{
    LogCapture log;
    GameObject* object = GameObject::Create("Broken");
    // Kept inactive while the bad values go in. The mass is reported at the call itself, while the
    // radius message is looked for only once the object is active.
    object->SetActive(false);
    auto* body = object->AddComponent<Rigidbody>();
    body->SetMass(-1.0f);
    EXPECT_TRUE(log.Contains("'Broken': Rigidbody mass -1 must be above 0; kept 1"));
    object->AddComponent<SphereCollider>()->SetRadius(-2.0f);
    object->SetActive(true);
    EXPECT_TRUE(log.Contains("'Broken': SphereCollider radius -2 is negative; using 0"));
    // The replacement also shows in the getter, so later readers get 0 and not the rejected -2.
    EXPECT_EQ(object->GetComponent<SphereCollider>()->radius(), 0.0f);
}

} // namespace
} // namespace engine
