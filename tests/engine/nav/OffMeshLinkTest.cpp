/*
 * Checks how paths and agents use a link across a gap: in which directions, at what cost, and
 * whether the agent crosses by itself or waits. The fixture builds two floors and a link object,
 * and each test calls Load() to bake them. Link changes are followed by another Load() so that the
 * next query sees them. Agents are made after the bake and moved by ticking the runtime.
 */
#include "NavFixtures.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/nav/OffMeshLink.h"

#include <cmath>

namespace engine {
namespace {

using namespace navtest;

// Two floors with a 2 m gap between them, joined by a link from x = -2.5 to x = 2.5.
class OffMeshLinkTest : public ::testing::Test {
protected:
    Runtime runtime;
    OffMeshLink* link = nullptr;
    const glm::vec3 linkStart{-2.5f, 0.0f, 0.0f};
    const glm::vec3 linkEnd{2.5f, 0.0f, 0.0f};

    void SetUp() override
    {
        // The source is static and outlives the fixture, so TearDown has to clear it for the tests
        // that follow.
        NavigationSystem::SetGeometrySource([](Scene&, int) {
            NavMeshBuildInput input;
            AddFloor(input, -10.0f, -1.0f, -4.0f, 4.0f);
            AddFloor(input, 1.0f, 10.0f, -4.0f, 4.0f);
            return input;
        });
        GameObject::Create("Level")->AddComponent<NavMeshSettings>();
        GameObject* linkObject = GameObject::Create("Jump");
        GameObject* start = GameObject::Create("Start", &linkObject->transform());
        GameObject* end = GameObject::Create("End", &linkObject->transform());
        start->transform().SetPosition(linkStart);
        end->transform().SetPosition(linkEnd);
        link = linkObject->AddComponent<OffMeshLink>();
        link->startTransform = &start->transform();
        link->endTransform = &end->transform();
    }
    void TearDown() override { NavigationSystem::SetGeometrySource({}); }

    // Announces the active scene as loaded without reading a file, which bakes the mesh from the
    // current source and links.
    void Load() { runtime.NotifySceneLoaded(runtime.activeScene()); }

    NavMeshAgent* MakeAgent(glm::vec3 position)
    {
        GameObject* object = GameObject::Create("Runner");
        // Placed before the agent component is added, so the agent starts from this spot.
        object->transform().SetPosition(position);
        return object->AddComponent<NavMeshAgent>();
    }
    static float FlatDistance(const glm::vec3& a, const glm::vec3& b)
    {
        // Leaves out y, because the baked surface may lie slightly above or below the floor at 0.
        return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
    }
};

TEST_F(OffMeshLinkTest, PathsUseTheLinkAndOneWayLinksOnlyOneWay)
{
    Load();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-8.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 0.0f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_TRUE(NavMesh::CalculatePath({8.0f, 0.0f, 0.0f}, {-8.0f, 0.0f, 0.0f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);

    link->biDirectional = false;
    Load();
    ASSERT_TRUE(NavMesh::CalculatePath({-8.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 0.0f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // The call still succeeds and leads to the edge of the right-hand floor. Only the status tells
    // that the goal is out of reach.
    ASSERT_TRUE(NavMesh::CalculatePath({8.0f, 0.0f, 0.0f}, {-8.0f, 0.0f, 0.0f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);

    link->SetEnabled(false);
    Load();
    ASSERT_TRUE(NavMesh::CalculatePath({-8.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 0.0f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial) << "a disabled link is left out";
}

TEST_F(OffMeshLinkTest, AnAgentCrossesInAStraightLineAtItsSpeed)
{
    Load();
    // Start and goal lie at z = 1 and the link at z = 0, so the agent has to leave its direct line
    // to use it.
    NavMeshAgent* agent = MakeAgent({-8.0f, 0.0f, 1.0f});
    agent->speed = 3.0f;
    const glm::vec3 goal(8.0f, 0.0f, 1.0f);
    ASSERT_TRUE(agent->SetDestination(goal));
    int framesOnLink = 0;
    bool sawLinkEnd = false;
    glm::vec3 previous = agent->transform().position();
    for (int frame = 0; frame < 600; ++frame) {
        runtime.Tick();
        const glm::vec3 now = agent->transform().position();
        if (agent->isOnOffMeshLink()) {
            ++framesOnLink;
            // One frame's travel at 3 m/s, plus 1 mm for rounding. A jump across the gap would
            // break this bound.
            EXPECT_LE(glm::distance(now, previous), 3.0f * Runtime::kHeadlessFrameTime + 1e-3f);
            // Over the gap it is on the line between the link's ends.
            if (std::fabs(now.x) < 1.0f) {
                EXPECT_NEAR(now.z, 0.0f, 1e-3f);
            }
        }
        // Remembered over the run, because the agent passes the far end and walks on to its goal.
        sawLinkEnd |= FlatDistance(now, linkEnd) < 0.05f;
        previous = now;
    }
    // 5 m across at 3 m/s, plus the few steps onto the start.
    EXPECT_GE(framesOnLink, 100);
    // The bounds suit 60 frames a second: 5 m at 3 m/s takes 1.67 s, or 100 frames, which leaves
    // 30 to spare.
    EXPECT_LE(framesOnLink, 130);
    EXPECT_TRUE(sawLinkEnd);
    EXPECT_FALSE(agent->isOnOffMeshLink());
    EXPECT_LT(FlatDistance(agent->transform().position(), goal), 0.1f);
}

TEST_F(OffMeshLinkTest, WithoutAutoTraverseTheAgentWaitsAtTheStartUntilTheLinkIsCompleted)
{
    Load();
    NavMeshAgent* agent = MakeAgent({-8.0f, 0.0f, 0.0f});
    agent->autoTraverseOffMeshLink = false;
    const glm::vec3 goal(8.0f, 0.0f, -1.0f);
    ASSERT_TRUE(agent->SetDestination(goal));
    // Leaves time to walk the 5.5 m to the link and then stand there, so the checks below see the
    // waiting agent.
    runtime.RunFor(6.0f);
    EXPECT_TRUE(agent->isOnOffMeshLink());
    EXPECT_LT(FlatDistance(agent->transform().position(), linkStart), 0.05f);
    EXPECT_TRUE(agent->hasPath());
    // The path is kept while waiting, and its remainder still counts the 5 m across and the walk
    // behind it.
    EXPECT_GT(agent->remainingDistance(), 5.0f);

    // Puts the agent on the far end at once: no frame runs before the position is checked.
    agent->CompleteOffMeshLink();
    EXPECT_FALSE(agent->isOnOffMeshLink());
    EXPECT_LT(FlatDistance(agent->transform().position(), linkEnd), 0.05f);
    // The agent resumes its old path without a new SetDestination.
    runtime.RunFor(4.0f);
    EXPECT_LT(FlatDistance(agent->transform().position(), goal), 0.1f);
}

TEST_F(OffMeshLinkTest, ACostOverrideSendsPathsTheLongWayRound)
{
    // A walkway at z 6..8 also joins the two floors.
    NavigationSystem::SetGeometrySource([](Scene&, int) {
        NavMeshBuildInput input;
        AddFloor(input, -10.0f, -1.0f, -4.0f, 8.0f);
        AddFloor(input, 1.0f, 10.0f, -4.0f, 8.0f);
        // Overlaps each floor by 0.5 m in x, so the three pieces bake into one connected surface.
        AddFloor(input, -1.5f, 1.5f, 5.0f, 8.0f);
        return input;
    });
    struct Case {
        float cost;
        bool viaLink;
    };
    // With -1 the link is the shorter way. At 50 it costs more than the walk round, which is
    // roughly 15 m.
    for (const Case c : {Case{-1.0f, true}, Case{50.0f, false}}) {
        SCOPED_TRACE(c.cost);
        link->costOverride = c.cost;
        Load();
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath({-4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, NavMesh::AllAreas, path));
        bool crossedNearLink = false;
        // Looks for a corner near either link end at |x| = 2.5. Start and goal sit at |x| = 4 and
        // so can't match.
        for (const Vector3& corner : path.corners)
            crossedNearLink |= std::fabs(corner.z) < 0.5f && std::fabs(corner.x) > 2.0f && std::fabs(corner.x) < 3.0f;
        EXPECT_EQ(crossedNearLink, c.viaLink);
    }
}

} // namespace
} // namespace engine
