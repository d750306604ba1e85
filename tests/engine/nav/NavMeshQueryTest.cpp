/*
 * Bakes small meshes from hand-made floors and boxes, then checks what path, sample and ray
 * queries answer on them. Most tests query the baked mesh directly. One goes through the static
 * NavMesh calls, which depend on a live Runtime whose NavigationSystem has been given a mesh. The
 * last test spoils valid build input in one way per case and reads the builder's complaint from a
 * captured log. Expected positions sit inside the real edges, because the bake shrinks the floor
 * by the agent's radius.
 */
#include "NavFixtures.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSystem.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

using namespace navtest;

constexpr int kAll = NavMesh::AllAreas;

// Compares x and z only, so height plays no part. The margin widens the box on each side: a half
// extent of 0.5 with a margin of 0.3 counts |x| below 0.8 as inside.
bool InsideFootprint(const glm::vec3& point, const glm::vec3& center, const glm::vec3& halfExtents, float margin)
{
    return std::fabs(point.x - center.x) < halfExtents.x + margin &&
           std::fabs(point.z - center.z) < halfExtents.z + margin;
}

TEST(NavMeshQuery, PathAroundAWallTurnsAtItsEndsAndNeverCrossesIt)
{
    const auto mesh = BuildMesh(FloorWithWall());
    ASSERT_TRUE(mesh);
    NavMeshPath path;
    // Start and goal share z = 1 on opposite sides of the wall, so the straight line between them
    // would run through it and the path has to turn.
    ASSERT_TRUE(mesh->CalculatePath({-4.0f, 0.0f, 1.0f}, {4.0f, 0.0f, 1.0f}, kAll, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // Start, goal and at least one turn between them. The assertion also guards front() and back()
    // below.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -4.0f, 0.05f);
    EXPECT_NEAR(path.corners.back().x, 4.0f, 0.05f);

    const glm::vec3 wallCenter(0.0f, 1.0f, 0.0f);
    const glm::vec3 wallHalf(0.5f, 1.0f, 5.0f);
    bool turnedPastAnEnd = false;
    for (std::size_t i = 0; i + 1 < path.corners.size(); ++i) {
        // The goal lies at z = 1, so only a turning corner beyond the wall's end at |z| = 5 can
        // set this.
        turnedPastAnEnd |= std::fabs(path.corners[i + 1].z) > 5.0f;
        // Tests 51 points on each segment, both ends included. Checking corners alone would miss a
        // segment that cuts through the wall between two good corners.
        for (int step = 0; step <= 50; ++step) {
            const glm::vec3 point = Vector3::Lerp(path.corners[i], path.corners[i + 1], static_cast<float>(step) / 50);
            // The agent's radius keeps the path this far from the wall, less a voxel of rounding.
            EXPECT_FALSE(InsideFootprint(point, wallCenter, wallHalf, 0.3f))
                << "segment " << i << " passes through the wall at " << point.x << ", " << point.z;
        }
    }
    EXPECT_TRUE(turnedPastAnEnd);
}

// Hollow boxes would leave their floor inside as walkable; solid ones only have their top.
class SolidBoxes : public ::testing::TestWithParam<float> {};

TEST_P(SolidBoxes, HaveNoFloorInsideButTheirTopIsWalkable)
{
    NavMeshBuildInput input;
    AddFloor(input, -10.0f, 10.0f, -10.0f, 10.0f);
    // The box spans y 0 to 3 and stands on the floor. The parameter is its turn.
    AddBox(input, {0.0f, 1.5f, 0.0f}, {3.0f, 1.5f, 3.0f}, GetParam());
    const auto mesh = BuildMesh(input);
    ASSERT_TRUE(mesh);

    NavMeshHit hit;
    // Both misses start inside the box with every real surface out of the 1 m reach: the top is
    // 2.8 m above the first point and 1.5 m above the second. A hit could only be floor left
    // inside.
    EXPECT_FALSE(mesh->SamplePosition({0.0f, 0.2f, 0.0f}, hit, 1.0f, kAll)) << "floor at y " << hit.position.y;
    EXPECT_FALSE(mesh->SamplePosition({1.5f, 1.5f, -1.0f}, hit, 1.0f, kAll)) << "floor at y " << hit.position.y;
    ASSERT_TRUE(mesh->SamplePosition({0.0f, 3.2f, 0.0f}, hit, 0.5f, kAll));
    EXPECT_NEAR(hit.position.y, 3.0f, 0.15f);
    // Open floor away from the box still counts. Even turned by 45 the box reaches only about 4.24
    // along an axis.
    ASSERT_TRUE(mesh->SamplePosition({8.0f, 0.2f, 8.0f}, hit, 0.5f, kAll));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
}

// Turned boxes cut across the voxel grid, where a fill that works for the aligned box could leave
// holes.
INSTANTIATE_TEST_SUITE_P(AlignedAndTurned, SolidBoxes, ::testing::Values(0.0f, 45.0f, 30.0f));

TEST(NavMeshQuery, SamplePositionFindsTheClosestFloorWithinReachOnly)
{
    NavMeshBuildInput input;
    AddFloor(input, -5.0f, 5.0f, -5.0f, 5.0f);
    const auto mesh = BuildMesh(input);
    ASSERT_TRUE(mesh);

    struct Case {
        const char* name;
        glm::vec3 source;
        float maxDistance;
        bool found;
        glm::vec3 expected;
    };
    // The floor ends at x = 5 and its mesh near 4.3, so a point at x = 6 is about 1.7 m away and
    // within its reach of 2.5. The two misses are 10 m above and 15 m beside the floor.
    const Case cases[] = {
        {"just above the floor", {1.0f, 0.5f, 2.0f}, 1.0f, true, {1.0f, 0.0f, 2.0f}},
        {"beside the edge", {6.0f, 0.0f, 0.0f}, 2.5f, true, {4.3f, 0.0f, 0.0f}},
        {"high above", {0.0f, 10.0f, 0.0f}, 2.0f, false, {}},
        {"far beside", {20.0f, 0.0f, 0.0f}, 2.0f, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        EXPECT_EQ(mesh->SamplePosition(c.source, hit, c.maxDistance, kAll), c.found);
        // The flag in the hit has to agree with the return value on a miss too. The remaining
        // fields are compared only for a hit.
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) continue;
        // The mesh is shrunk by the agent radius, in whole voxels.
        EXPECT_NEAR(hit.position.x, c.expected.x, 0.25f);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.15f);
        EXPECT_NEAR(hit.position.z, c.expected.z, 0.25f);
        // The distance is measured from the source point to the point found, in three dimensions.
        EXPECT_NEAR(hit.distance, glm::distance(c.source, glm::vec3(hit.position)), 1e-4f);
        EXPECT_GT(hit.normal.y, 0.99f);
    }
}

TEST(NavMeshQuery, PathsToAnotherIslandArePartialAndFromNowhereInvalid)
{
    NavMeshBuildInput input;
    // The floors leave a gap from x = -2 to 2 and no link joins them.
    AddFloor(input, -10.0f, -2.0f, -4.0f, 4.0f);
    AddFloor(input, 2.0f, 10.0f, -4.0f, 4.0f);
    const auto mesh = BuildMesh(input);
    ASSERT_TRUE(mesh);

    NavMeshPath path;
    // A partial path still returns true, so a caller who needs to arrive has to read the status as
    // well.
    EXPECT_TRUE(mesh->CalculatePath({-8.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 0.0f}, kAll, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_NEAR(path.corners.back().x, -2.5f, 0.3f) << "ends at the near edge of the gap";

    // The start is over the gap, 2 m from either floor. Reusing the path object also proves that a
    // failed query clears the corners of the one before.
    EXPECT_FALSE(mesh->CalculatePath({0.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 0.0f}, kAll, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());

    // Both ends are on the left floor, and the same path object recovers from Invalid.
    EXPECT_TRUE(mesh->CalculatePath({-8.0f, 0.0f, 0.0f}, {-3.0f, 0.0f, 3.0f}, kAll, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
}

TEST(NavMeshQuery, RaycastStopsAtTheWall)
{
    const auto mesh = BuildMesh(FloorWithWall());
    ASSERT_TRUE(mesh);
    NavMeshHit hit;
    // True means the ray was blocked before its end. It stops near x = -1 instead of the wall's
    // face at -0.5, because the mesh ends an agent radius earlier, and the normal points back
    // towards the start.
    EXPECT_TRUE(mesh->Raycast({-4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, hit, kAll));
    EXPECT_NEAR(hit.position.x, -1.0f, 0.25f);
    EXPECT_LT(hit.normal.x, -0.9f);
    // At z = 7 the ray passes the wall's end at z = 5 and reaches its target, which returns false.
    EXPECT_FALSE(mesh->Raycast({-4.0f, 0.0f, 7.0f}, {4.0f, 0.0f, 7.0f}, hit, kAll));
}

TEST(NavMeshQuery, StaticQueriesUseTheSystemsMeshAndFindNothingWithoutOne)
{
    Runtime runtime;
    NavMeshHit hit;
    NavMeshPath path;
    // The runtime has been given no mesh yet, so the static calls report failure.
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, hit, 1.0f, kAll));
    EXPECT_FALSE(NavMesh::CalculatePath({-4.0f, 0.0f, 1.0f}, {4.0f, 0.0f, 1.0f}, kAll, path));

    runtime.GetOrAddSubsystem<NavigationSystem>().SetNavMesh(BuildMesh(FloorWithWall()));
    EXPECT_TRUE(NavMesh::SamplePosition({3.0f, 0.3f, 0.0f}, hit, 1.0f, kAll));
    EXPECT_TRUE(NavMesh::CalculatePath({-4.0f, 0.0f, 1.0f}, {4.0f, 0.0f, 1.0f}, kAll, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // The same point was found above with all areas, so the empty mask alone causes the miss.
    EXPECT_FALSE(NavMesh::SamplePosition({3.0f, 0.3f, 0.0f}, hit, 1.0f, 0)) << "no area let through";
}

TEST(NavMeshBuilder, RejectsBadGeometryAndSettingsWithAClearMessage)
{
    struct Case {
        const char* name;
        // The lambdas capture nothing, which lets them convert to plain function pointers.
        void (*spoil)(NavMeshBuildInput&, NavMeshBuildSettings&);
        const char* message;
    };
    // Each message is a fragment to look for. Index 4 belongs to triangle 1, as 4 / 3 is 1, and
    // the floor has 4 vertices. A cell of 0.001 would cut the 10 m floor into 10,000 cells each
    // way.
    const Case cases[] = {
        {"index past the vertices", [](NavMeshBuildInput& in, NavMeshBuildSettings&) { in.triangles[4] = 99; },
         "triangle 1 names vertex 99 of 4"},
        {"loose indices", [](NavMeshBuildInput& in, NavMeshBuildSettings&) { in.triangles.push_back(0); },
         "not a whole number of triangles"},
        {"vertex not a number",
         [](NavMeshBuildInput& in, NavMeshBuildSettings&) { in.vertices[2].y = std::numeric_limits<float>::quiet_NaN(); },
         "vertex 2 is not a finite point"},
        {"box of infinite size",
         [](NavMeshBuildInput& in, NavMeshBuildSettings&) {
             AddBox(in, {0.0f, 0.0f, 0.0f}, {std::numeric_limits<float>::infinity(), 1.0f, 1.0f});
         },
         "solid box 0"},
        {"zero cell size", [](NavMeshBuildInput&, NavMeshBuildSettings& s) { s.cellSize = 0.0f; },
         "cellSize must be a positive number"},
        {"vertical slope", [](NavMeshBuildInput&, NavMeshBuildSettings& s) { s.agentMaxSlope = 90.0f; },
         "agentMaxSlope"},
        {"grid too fine", [](NavMeshBuildInput&, NavMeshBuildSettings& s) { s.cellSize = 0.001f; }, "too large"},
        {"nothing to build from",
         [](NavMeshBuildInput& in, NavMeshBuildSettings&) {
             // Both lists go, since clearing the vertices alone would leave triangles naming
             // points that are gone.
             in.vertices.clear();
             in.triangles.clear();
         },
         "no geometry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshBuildInput input;
        AddFloor(input, -5.0f, 5.0f, -5.0f, 5.0f);
        NavMeshBuildSettings settings = TestSettings();
        c.spoil(input, settings);
        // Made anew for each case, so the count below covers this build alone.
        LogCapture log;
        EXPECT_FALSE(NavMeshBuilder::Build(input, settings, {}, "scene 'Yard'"));
        // One fault gives one error. Stopping here on a mismatch also keeps front() below from
        // reading an empty list.
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_TRUE(log.Contains("scene 'Yard'"));
        EXPECT_TRUE(log.Contains(c.message)) << log.errors().front();
    }
}

} // namespace
} // namespace engine
