/*
 * Drives agents over small hand-built meshes and checks where they go, how fast, and what they
 * report on the way. The fixture gives the runtime an open 20 x 20 m floor, tests put agents on it
 * and send them off, and the runtime is then stepped frame by frame or for a span of seconds.
 * Tests step by single frames where a bound has to hold in every frame, such as speed, turning or
 * distance to others. Agents join the mesh when their component is added or enabled, so the mesh
 * has to be set before them.
 */
#include "NavFixtures.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"

#include <cmath>
#include <string>

namespace engine {
namespace {

using namespace navtest;

class NavMeshAgentTest : public ::testing::Test {
protected:
    Runtime runtime;

    void SetUp() override
    {
        NavMeshBuildInput input;
        AddFloor(input, -10.0f, 10.0f, -10.0f, 10.0f);
        runtime.GetOrAddSubsystem<NavigationSystem>().SetNavMesh(BuildMesh(input));
    }

    // The position is set before the component is added, because the agent looks for the mesh
    // around its transform as it wakes. Fields that a test sets afterwards reach an agent that is
    // already on the mesh.
    NavMeshAgent* MakeAgent(glm::vec3 position, const char* name = "Agent")
    {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition(position);
        return object->AddComponent<NavMeshAgent>();
    }

    // Leaves out y, since the height of the built mesh need not match the floor exactly.
    static float FlatDistance(const glm::vec3& a, const glm::vec3& b)
    {
        return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
    }
};

TEST_F(NavMeshAgentTest, ReachesItsDestinationAndStopsWithinStoppingDistance)
{
    for (float stoppingDistance : {0.0f, 1.5f, 3.0f}) {
        SCOPED_TRACE(stoppingDistance);
        NavMeshAgent* agent = MakeAgent({-6.0f, 0.0f, -6.0f});
        agent->stoppingDistance = stoppingDistance;
        ASSERT_TRUE(agent->isOnNavMesh());
        const glm::vec3 goal(6.0f, 0.0f, 5.0f);
        ASSERT_TRUE(agent->SetDestination(goal));
        // The path may be ready at once or still be waiting for the next tick; both are fine here.
        // After one tick it has to be there.
        EXPECT_TRUE(agent->pathPending() || agent->hasPath());
        runtime.Tick();
        EXPECT_TRUE(agent->hasPath());
        // The goal is sqrt(12 * 12 + 11 * 11) = 16.3 m away, and one tick takes little off that.
        EXPECT_GT(agent->remainingDistance(), 15.0f);
        EXPECT_GT(agent->velocity().magnitude(), 0.0f);

        runtime.RunFor(10.0f);
        const glm::vec3 stop = agent->transform().position();
        const float left = FlatDistance(stop, goal);
        // With a stopping distance of 1.5 the agent has to come to rest between 1.2 and 1.6 m from
        // the goal. With 0 the lower bound is negative and holds by itself.
        EXPECT_LE(left, stoppingDistance + 0.1f);
        EXPECT_GE(left, stoppingDistance - 0.3f) << "braked too late and ran past the stopping distance";
        EXPECT_NEAR(agent->remainingDistance(), left, 0.05f);
        EXPECT_NEAR(agent->velocity().magnitude(), 0.0f, 1e-3f);
        // Arriving does not drop the path; it stays until it is reset or replaced.
        EXPECT_TRUE(agent->hasPath());
        runtime.RunFor(1.0f);
        EXPECT_LT(glm::distance(glm::vec3(agent->transform().position()), stop), 1e-3f);
        // Takes this agent out of the way, so that the next round starts from the same spot with
        // an empty floor.
        agent->gameObject().SetActive(false);
    }
}

TEST_F(NavMeshAgentTest, IsStoppedHaltsItAndClearingItResumes)
{
    NavMeshAgent* agent = MakeAgent({-6.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent->SetDestination({6.0f, 0.0f, 0.0f}));
    runtime.RunFor(1.0f);
    agent->SetIsStopped(true);
    runtime.RunFor(1.0f); // time to brake
    const glm::vec3 halted = agent->transform().position();
    runtime.RunFor(2.0f);
    EXPECT_LT(glm::distance(glm::vec3(agent->transform().position()), halted), 1e-3f);
    // Makes sure it was halted on the way and did not just stand still because it had arrived.
    EXPECT_LT(halted.x, 3.0f);
    EXPECT_TRUE(agent->hasPath());
    // The way runs straight along x, so what remains is the goal's x less its own.
    EXPECT_NEAR(agent->remainingDistance(), 6.0f - halted.x, 0.05f);

    // No new destination is given: the old one has to have outlasted the stop.
    agent->SetIsStopped(false);
    runtime.RunFor(6.0f);
    EXPECT_LT(FlatDistance(agent->transform().position(), {6.0f, 0.0f, 0.0f}), 0.1f);
}

TEST_F(NavMeshAgentTest, SpeedAndAccelerationBoundItsMotionUpToTheStop)
{
    NavMeshAgent* agent = MakeAgent({-8.0f, 0.0f, 0.0f});
    agent->speed = 2.0f;
    agent->acceleration = 4.0f;
    agent->stoppingDistance = 2.0f;
    ASSERT_TRUE(agent->SetDestination({8.0f, 0.0f, 0.0f}));
    float previousSpeed = 0.0f;
    float topSpeed = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        runtime.Tick();
        const float now = agent->velocity().magnitude();
        EXPECT_LE(now, 2.0f + 1e-3f);
        // Speeding up and braking alike, down to standing still at the stopping distance.
        EXPECT_LE(std::fabs(now - previousSpeed), 4.0f * Runtime::kHeadlessFrameTime + 1e-3f) << "frame " << frame;
        previousSpeed = now;
        topSpeed = std::max(topSpeed, now);
    }
    // An agent that never moved would keep within both bounds above, so it also has to reach its
    // full speed.
    EXPECT_NEAR(topSpeed, 2.0f, 0.01f);
    // Exactly zero, not merely small: a resting agent must not creep.
    EXPECT_EQ(previousSpeed, 0.0f);
    // The goal at x = 8 less the stopping distance of 2.
    EXPECT_NEAR(agent->transform().position().x, 6.0f, 0.1f);
}

TEST_F(NavMeshAgentTest, TurnsTowardsItsMovementAtAngularSpeed)
{
    NavMeshAgent* agent = MakeAgent({-6.0f, 0.0f, 0.0f});
    agent->angularSpeed = 90.0f;
    ASSERT_TRUE(agent->SetDestination({6.0f, 0.0f, 0.0f})); // along +x; it faces +z
    Quaternion previous = agent->transform().rotation();
    for (int frame = 0; frame < 30; ++frame) {
        runtime.Tick();
        const Quaternion now = agent->transform().rotation();
        EXPECT_LE(Quaternion::Angle(previous, now), 90.0f * Runtime::kHeadlessFrameTime + 0.01f);
        previous = now;
    }
    // From +z to +x is a quarter turn, which takes 1 s at 90 degrees a second, so this span is
    // enough.
    runtime.RunFor(1.5f);
    EXPECT_GT(agent->transform().forward().x, 0.99f);

    // It now walks back towards -x but has to keep facing +x, since turning is left to the caller.
    agent->updateRotation = false;
    ASSERT_TRUE(agent->SetDestination({-6.0f, 0.0f, 0.0f}));
    runtime.RunFor(2.0f);
    EXPECT_GT(agent->transform().forward().x, 0.99f);
}

TEST_F(NavMeshAgentTest, TwoAgentsPassEachOtherWithoutOverlapping)
{
    NavMeshAgent* east = MakeAgent({-6.0f, 0.0f, 0.0f}, "East");
    // The small offset in z keeps the two from meeting exactly head-on.
    NavMeshAgent* west = MakeAgent({6.0f, 0.0f, 0.05f}, "West");
    ASSERT_TRUE(east->SetDestination({6.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(west->SetDestination({-6.0f, 0.0f, 0.0f}));
    // Starts above any distance possible on this floor, whose diagonal is about 28 m.
    float closest = 100.0f;
    for (int frame = 0; frame < 600; ++frame) {
        runtime.Tick();
        closest = std::min(closest, FlatDistance(east->transform().position(), west->transform().position()));
    }
    // Pushing apart on contact alone would let them touch; avoidance steers them wide first.
    EXPECT_GE(closest, (east->radius + west->radius) * 1.15f);
    // Keeping apart is not enough: both still have to get past each other and arrive.
    EXPECT_LT(FlatDistance(east->transform().position(), {6.0f, 0.0f, 0.0f}), 0.3f);
    EXPECT_LT(FlatDistance(west->transform().position(), {-6.0f, 0.0f, 0.0f}), 0.3f);
}

TEST_F(NavMeshAgentTest, WalksAroundAWallWithoutCuttingIntoIt)
{
    // Replaces the open floor from SetUp, before the agent is made.
    runtime.GetOrAddSubsystem<NavigationSystem>().SetNavMesh(BuildMesh(FloorWithWall()));
    // The wall reaches from z = -5 to z = 5, so at z = 1 the straight way is blocked and the
    // shorter way round leads past the end at z = 5.
    NavMeshAgent* agent = MakeAgent({-4.0f, 0.0f, 1.0f});
    agent->speed = 5.0f;
    const glm::vec3 goal(4.0f, 0.0f, 1.0f);
    ASSERT_TRUE(agent->SetDestination(goal));
    float closestToWall = 100.0f;
    for (int frame = 0; frame < 600; ++frame) {
        runtime.Tick();
        const glm::vec3 at = agent->transform().position();
        // The wall's footprint is x in [-0.5, 0.5], z in [-5, 5].
        const glm::vec2 outside(std::max(std::fabs(at.x) - 0.5f, 0.0f), std::max(std::fabs(at.z) - 5.0f, 0.0f));
        // Distance from the agent's centre to the wall's rectangle: at (2, 6) the parts outside
        // are 1.5 and 1, which gives 1.8. Inside the wall both are 0, so cutting through it would
        // show as 0.
        closestToWall = std::min(closestToWall, glm::length(outside));
        EXPECT_LE(agent->velocity().magnitude(), agent->speed + 1e-3f) << "frame " << frame;
    }
    EXPECT_GE(closestToWall, agent->radius - 0.1f);
    EXPECT_LT(FlatDistance(agent->transform().position(), goal), 0.1f);
}

TEST_F(NavMeshAgentTest, AgentsStandingStillArePushedApartWhenOneIsPutDownOnTheOther)
{
    NavMeshAgent* standing = MakeAgent({2.0f, 0.0f, 0.0f}, "Standing");
    // Without a path, any later movement can come just from being pushed.
    standing->ResetPath();
    runtime.RunFor(1.0f);
    const glm::vec3 stood = standing->transform().position();
    // Put down with its centre 0.32 m from the other's.
    NavMeshAgent* dropped = MakeAgent({2.3f, 0.0f, 0.1f}, "Dropped");
    dropped->ResetPath();
    runtime.RunFor(1.0f);
    // Both give way, as when neither stood still.
    EXPECT_GT(glm::distance(glm::vec3(standing->transform().position()), stood), 0.1f);
    EXPECT_GE(FlatDistance(dropped->transform().position(), standing->transform().position()),
              standing->radius + dropped->radius - 0.01f);
    const glm::vec3 settled = standing->transform().position();
    runtime.RunFor(1.0f);
    // Once apart they have to rest exactly, with no trembling from pushes that go on in small
    // steps.
    EXPECT_EQ(glm::vec3(standing->transform().position()), settled);
    EXPECT_EQ(standing->velocity().magnitude(), 0.0f);

    // Having been pushed must not keep it from being sent elsewhere.
    ASSERT_TRUE(standing->SetDestination({-5.0f, 0.0f, 4.0f}));
    runtime.RunFor(5.0f);
    EXPECT_LT(FlatDistance(standing->transform().position(), {-5.0f, 0.0f, 4.0f}), 0.1f);
}

TEST_F(NavMeshAgentTest, ArrivesBesideAgentsStandingAFewMetresFromItsGoal)
{
    // The row stands at z = 5 and the goal at z = 1, so the nearest bystander is 4 m to the side
    // of it. They are near, but not in the way, and must not hold the agent off its goal.
    for (float x : {1.0f, 3.0f, 5.0f, 7.0f, 9.0f}) MakeAgent({x, 0.0f, 5.0f}, "Bystander")->ResetPath();
    for (float stoppingDistance : {0.0f, 2.0f}) {
        SCOPED_TRACE(stoppingDistance);
        NavMeshAgent* agent = MakeAgent({-6.0f, 0.0f, 1.0f});
        agent->stoppingDistance = stoppingDistance;
        const glm::vec3 goal(5.0f, 0.0f, 1.0f);
        ASSERT_TRUE(agent->SetDestination(goal));
        runtime.RunFor(8.0f);
        const float left = FlatDistance(agent->transform().position(), goal);
        EXPECT_LE(left, stoppingDistance + 0.1f);
        EXPECT_GE(left, stoppingDistance - 0.3f);
        EXPECT_NEAR(agent->velocity().magnitude(), 0.0f, 1e-3f);
        // Left active, it would be standing near the goal when the next agent arrives.
        agent->gameObject().SetActive(false);
    }
}

TEST_F(NavMeshAgentTest, WarpMovesItOnTheMeshAndFailsOffIt)
{
    NavMeshAgent* agent = MakeAgent({0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent->SetDestination({5.0f, 0.0f, 5.0f}));
    // Far outside the floor, which ends at 10. A warp that fails has to leave place, mesh and path
    // as they were.
    EXPECT_FALSE(agent->Warp({40.0f, 0.0f, 40.0f}));
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->pathPending() || agent->hasPath()) << "a failed warp keeps the path";
    EXPECT_LT(glm::distance(glm::vec3(agent->transform().position()), glm::vec3(0.0f)), 1e-3f);

    EXPECT_TRUE(agent->Warp({-3.0f, 0.0f, 2.0f}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(glm::distance(glm::vec3(agent->transform().position()), glm::vec3(-3.0f, 0.0f, 2.0f)), 0.05f);
    // Given time to run, it must stay where it was put: the old destination no longer pulls at it.
    runtime.RunFor(1.0f);
    EXPECT_LT(glm::distance(glm::vec3(agent->transform().position()), glm::vec3(-3.0f, 0.0f, 2.0f)), 0.05f);
}

TEST_F(NavMeshAgentTest, AnAgentAwayFromTheMeshIsNotOnItAndCannotBeSent)
{
    // Has to be in place before the agent is made, since the message is logged while the component
    // is being added.
    LogCapture log;
    NavMeshAgent* agent = MakeAgent({40.0f, 0.0f, 0.0f}, "Stray");
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_TRUE(log.Contains("NavMeshAgent on 'Stray'"));
    EXPECT_FALSE(agent->SetDestination({0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(agent->hasPath());
    // An agent that found no mesh when it woke can still be brought onto it by a warp.
    EXPECT_TRUE(agent->Warp({1.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavMeshAgentTest, BaseOffsetAndUpdatePositionDecideWhereTheTransformGoes)
{
    NavMeshAgent* lifted = MakeAgent({-5.0f, 1.0f, 0.0f});
    lifted->baseOffset = 1.0f;
    ASSERT_TRUE(lifted->Warp({-5.0f, 1.0f, 0.0f}));
    // The mesh lies at about y = 0, and the transform rests baseOffset above it.
    EXPECT_NEAR(lifted->transform().position().y, 1.0f, 0.15f);

    NavMeshAgent* ghost = MakeAgent({-5.0f, 0.0f, 3.0f});
    // The agent walks on in the simulation while its transform stays behind; nextPosition tells
    // where it has got to.
    ghost->updatePosition = false;
    ASSERT_TRUE(ghost->SetDestination({5.0f, 0.0f, 3.0f}));
    runtime.RunFor(1.0f);
    EXPECT_LT(glm::distance(glm::vec3(ghost->transform().position()), glm::vec3(-5.0f, 0.0f, 3.0f)), 1e-3f);
    EXPECT_GT(ghost->nextPosition().x, -3.0f);
}

TEST_F(NavMeshAgentTest, MovingTheTransformByHandCarriesTheAgentAlong)
{
    NavMeshAgent* agent = MakeAgent({-6.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent->SetDestination({6.0f, 0.0f, 0.0f}));
    runtime.RunFor(0.5f);
    // The agent has to take up the new place and not put the transform back where its own
    // simulation had it.
    agent->transform().SetPosition({0.0f, 0.0f, -6.0f});
    runtime.Tick();
    // The tolerance leaves room for the step it takes in this tick.
    EXPECT_LT(glm::distance(glm::vec3(agent->transform().position()), glm::vec3(0.0f, 0.0f, -6.0f)), 0.2f);
    // The destination outlasts the move: it walks on to the old goal from its new place.
    runtime.RunFor(6.0f);
    EXPECT_LT(FlatDistance(agent->transform().position(), {6.0f, 0.0f, 0.0f}), 0.1f);
}

TEST_F(NavMeshAgentTest, ResetPathStopsItAndDisablingTakesItOffTheMesh)
{
    NavMeshAgent* agent = MakeAgent({-6.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent->SetDestination({6.0f, 0.0f, 0.0f}));
    runtime.RunFor(1.0f);
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    // Without a path the distance left is 0, so a caller cannot tell arrival from having no path
    // by this value alone.
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    // Time to brake, as the reset takes away the path but the agent was still moving.
    runtime.RunFor(1.0f);
    const glm::vec3 halted = agent->transform().position();
    runtime.RunFor(1.0f);
    EXPECT_LT(glm::distance(glm::vec3(agent->transform().position()), halted), 1e-3f);

    // Leaving and joining the mesh both take effect at once, with no tick in between.
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavMeshAgentTest, ACrowdLargerThanItsFirstCapacityStillMoves)
{
    std::vector<NavMeshAgent*> agents;
    // Eight rows of ten, 1.2 m apart: agent 37 stands in column 7 of row 3, at x = -0.6 and z =
    // -5.4. The last row starts at z = -0.6 and ends at 7.4, still on the floor.
    for (int i = 0; i < 80; ++i) {
        NavMeshAgent* agent = MakeAgent({-9.0f + static_cast<float>(i % 10) * 1.2f, 0.0f,
                                         -9.0f + static_cast<float>(i / 10) * 1.2f});
        agent->radius = 0.3f;
        agents.push_back(agent);
    }
    for (NavMeshAgent* agent : agents) {
        ASSERT_TRUE(agent->isOnNavMesh());
        ASSERT_TRUE(agent->SetDestination(glm::vec3(agent->transform().position()) + glm::vec3(0.0f, 0.0f, 8.0f)));
    }
    const glm::vec3 before = agents.front()->transform().position();
    runtime.RunFor(1.0f);
    EXPECT_GT(glm::distance(glm::vec3(agents.front()->transform().position()), before), 0.5f);
    // The agent added last is the one most surely beyond the first capacity, so its motion shows
    // that it was really taken in.
    EXPECT_GT(agents.back()->velocity().magnitude(), 0.1f);
}

TEST_F(NavMeshAgentTest, AgentsKeepTheirWayAndSpeedWhenTheCrowdGrows)
{
    // Far enough apart at their goals for the crowd's separation to leave them alone there.
    NavMeshAgent* walker = MakeAgent({-8.0f, 0.0f, -8.0f}, "Walker");
    NavMeshAgent* waiting = MakeAgent({-2.0f, 0.0f, -3.0f}, "Waiting");
    ASSERT_TRUE(walker->SetDestination({8.0f, 0.0f, -8.0f}));
    ASSERT_TRUE(waiting->SetDestination({-8.0f, 0.0f, -3.0f}));
    runtime.RunFor(1.0f);
    // Leaves one agent walking and one halted on its way, so that both states have to come through
    // the growth.
    waiting->SetIsStopped(true);
    runtime.RunFor(1.0f);
    const Vector3 velocity = walker->velocity();
    const float waitingLeft = waiting->remainingDistance();
    ASSERT_GT(velocity.magnitude(), 1.0f);

    // Stands at z = 4 and beyond, up to 9.4, clear of the two ways at z = -8 and z = -3.
    for (int i = 0; i < 70; ++i) {
        NavMeshAgent* agent = MakeAgent({-9.0f + static_cast<float>(i % 10) * 2.0f, 0.0f,
                                         4.0f + static_cast<float>(i / 10) * 0.9f});
        agent->radius = 0.3f;
        ASSERT_TRUE(agent->isOnNavMesh());
    }
    // No tick has run since the agents were added, so the velocity has to be exactly the one read
    // before.
    EXPECT_EQ(walker->velocity(), velocity);
    EXPECT_TRUE(walker->hasPath());
    EXPECT_TRUE(waiting->isStopped());
    EXPECT_NEAR(waiting->remainingDistance(), waitingLeft, 1e-3f);
    // The first step after growing would show a walker that sets off again from rest, or a halted
    // one that starts to move.
    runtime.Tick();
    EXPECT_NEAR(walker->velocity().magnitude(), velocity.magnitude(), 0.1f);
    EXPECT_LT(waiting->velocity().magnitude(), 1e-3f);

    runtime.RunFor(4.0f);
    EXPECT_LT(FlatDistance(walker->transform().position(), {8.0f, 0.0f, -8.0f}), 0.1f);
    // It gets no new destination, so arriving shows that the old one was carried over.
    waiting->SetIsStopped(false);
    runtime.RunFor(4.0f);
    EXPECT_LT(FlatDistance(waiting->transform().position(), {-8.0f, 0.0f, -3.0f}), 0.1f);
}

TEST_F(NavMeshAgentTest, FieldsNoAgentCanHaveAreReportedAndClamped)
{
    struct Case {
        const char* field;
        // A pointer to member lets the one loop below set and read a different field in each case.
        float NavMeshAgent::*member;
        float given;
        float used;
    };
    // The radius is tried below and above its range. NaN is neither less nor greater than any
    // limit, so it needs handling of its own, and it ends at the lower limit.
    const Case cases[] = {
        {"speed", &NavMeshAgent::speed, -3.0f, 0.0f},
        {"radius", &NavMeshAgent::radius, 0.0f, 0.01f},
        {"radius", &NavMeshAgent::radius, 10.0f, NavMeshAgent::kMaxRadius},
        {"height", &NavMeshAgent::height, std::nanf(""), 0.01f},
        {"stoppingDistance", &NavMeshAgent::stoppingDistance, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Fields are set before the agent wakes, as the scene loader does.
        GameObject* object = GameObject::Create("Zombie");
        object->SetActive(false);
        NavMeshAgent* agent = object->AddComponent<NavMeshAgent>();
        agent->*c.member = c.given;
        // Opened just before waking, which is when the fields are checked.
        LogCapture log;
        object->SetActive(true);
        // The clamped value is written back to the field itself, so a reader sees what is in use.
        EXPECT_EQ(agent->*c.member, c.used);
        EXPECT_TRUE(log.Contains(std::string("NavMeshAgent of 'Zombie': ") + c.field)) << log.errors().size();
        EXPECT_TRUE(agent->isOnNavMesh());
        object->SetActive(false);
    }
}

} // namespace
} // namespace engine
