/*
 * Checks a corner finder that keeps results between calls against Detour's own
 * dtPathCorridor::findCorners. One part walks simulated agents over a random yard and asks both
 * for corners at every step, before the corridor is moved on, so that both see the same state. The
 * other part checks that a corridor over an off-mesh link is refused with -1. Random numbers come
 * from fixed seeds, so a failure can be repeated.
 */
#include "NavFixtures.h"

#include "engine/nav/CorridorCorners.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <array>
#include <random>

namespace engine {
namespace {

using namespace navtest;

// Limits both the polygons findPath may return and the corridor's own buffer, so a path that was
// found also fits the corridor.
constexpr int kMaxPath = 256;

// A yard with cover in a jittered grid, some of it turned, so that ways bend round several corners.
NavMeshBuildInput Yard(unsigned seed)
{
    NavMeshBuildInput input;
    AddFloor(input, -20.0f, 20.0f, -20.0f, 20.0f);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> jitter(-1.5f, 1.5f);
    std::uniform_real_distribution<float> size(0.5f, 2.0f);
    // Box centres lie 10 m apart, from -15 to 15, each moved by up to 1.5 m. With half sizes of at
    // most 2 m, two unturned neighbours keep at least 10 - 3 - 4 = 3 m between them, enough to
    // walk through.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            AddBox(input, {-15.0f + 10.0f * column + jitter(random), 1.0f, -15.0f + 10.0f * row + jitter(random)},
                   {size(random), 1.0f, size(random)}, (row + column) % 3 == 0 ? 30.0f : 0.0f);
    return input;
}

// Holds one answer, with three floats per corner in verts. Entries from count on are not part of
// the answer and must not be compared.
struct Corners {
    int count = 0;
    std::array<float, DT_CROWDAGENT_MAX_CORNERS * 3> verts{};
    std::array<unsigned char, DT_CROWDAGENT_MAX_CORNERS> flags{};
    std::array<dtPolyRef, DT_CROWDAGENT_MAX_CORNERS> polys{};
};

// A path over the mesh between the polygons nearest two points, as an agent's corridor gets it.
struct Way {
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    float start[3] = {};
    float end[3] = {};
    std::array<dtPolyRef, kMaxPath> path{};
    int pathCount = 0;
};

// A reference stays 0 when no polygon lies near enough to its point, and then no path is searched
// and pathCount stays 0. Callers check both references before they use the way.
Way FindWay(const dtNavMeshQuery& query, const dtQueryFilter& filter, const float* from, const float* to)
{
    // Half sizes of the search box: 1 m to each side and 2 m up and down.
    const float extents[3] = {1.0f, 2.0f, 1.0f};
    Way way;
    query.findNearestPoly(from, extents, &filter, &way.startRef, way.start);
    query.findNearestPoly(to, extents, &filter, &way.endRef, way.end);
    if (way.startRef && way.endRef)
        query.findPath(way.startRef, way.endRef, way.start, way.end, &filter, way.path.data(), &way.pathCount, kMaxPath);
    return way;
}

// Walks agents along corridors between random points, as steering would, and holds the kept
// corners to Detour's at every step: same count, same points to the bit, same flags and polygons.
// What the finder keeps from one walk serves the next.
void ExpectDetourCornersAlongWalks(const NavMeshData& mesh, CorridorCorners& finder, unsigned seed)
{
    dtNavMeshQuery& query = mesh.query();
    const dtQueryFilter filter;
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(-19.0f, 19.0f);
    std::uniform_real_distribution<float> sideways(-0.15f, 0.15f);
    int compared = 0;
    for (int walk = 0; walk < 40; ++walk) {
        const float from[3] = {coordinate(random), 0.0f, coordinate(random)};
        const float to[3] = {coordinate(random), 0.0f, coordinate(random)};
        Way way = FindWay(query, filter, from, to);
        // A random point may fall where a box has cut the mesh away. Such walks are skipped, and
        // the count at the end sees to it that enough remain.
        if (!way.startRef || !way.endRef) continue;
        // Agents start a little off their polygon as often as not: pushed there, or just placed.
        way.start[0] += 3.0f * sideways(random);
        way.start[2] += 3.0f * sideways(random);
        dtPathCorridor corridor;
        ASSERT_TRUE(corridor.init(kMaxPath));
        // Reset comes first: it puts the agent's position in place but cuts the path down to one
        // polygon. Setting the corridor then fills in the whole path and the target, and leaves
        // the position alone.
        corridor.reset(way.startRef, way.start);
        corridor.setCorridor(way.end, way.path.data(), way.pathCount);
        for (int step = 0; step < 200; ++step) {
            Corners detour;
            Corners kept;
            detour.count = corridor.findCorners(detour.verts.data(), detour.flags.data(), detour.polys.data(),
                                                DT_CROWDAGENT_MAX_CORNERS, &query, &filter);
            kept.count = finder.Find(corridor, mesh.detourMesh(), query, kept.verts.data(), kept.flags.data(),
                                     kept.polys.data(), DT_CROWDAGENT_MAX_CORNERS);
            // Stops the test here, since the loop below would otherwise compare entries that one
            // side did not fill. A -1 from the finder fails here too.
            ASSERT_EQ(kept.count, detour.count) << "walk " << walk << " step " << step;
            for (int i = 0; i < detour.count; ++i) {
                for (int axis = 0; axis < 3; ++axis)
                    ASSERT_EQ(kept.verts[i * 3 + axis], detour.verts[i * 3 + axis]) << "walk " << walk << " corner " << i;
                ASSERT_EQ(kept.flags[i], detour.flags[i]);
                ASSERT_EQ(kept.polys[i], detour.polys[i]);
            }
            ++compared;
            // Without a corner there is nothing to steer for, and the zeros in verts would be
            // taken for a place to go.
            if (detour.count == 0) break;
            const glm::vec3 position(corridor.getPos()[0], corridor.getPos()[1], corridor.getPos()[2]);
            const glm::vec3 corner(detour.verts[0], detour.verts[1], detour.verts[2]);
            const float distance = glm::distance(position, corner);
            // Being near a corner ends the walk just at the path's end. At a bend in between the
            // walk goes on to the next corner.
            if (distance < 0.05f && (detour.flags[0] & DT_STRAIGHTPATH_END)) break;
            // Goes 0.3 m towards the first corner, but not beyond it: at 1.5 m it covers a fifth
            // of the way, at 0.1 m the factor is held to 1. The lower bound on the distance avoids
            // dividing by zero on the corner itself.
            glm::vec3 next = position + (corner - position) * std::min(1.0f, 0.3f / std::max(distance, 1e-3f));
            // The drift takes the agent off the straight line, so that corners change and polygons
            // are entered in ways a clean walk would not show.
            next.x += sideways(random);
            next.z += sideways(random);
            corridor.movePosition(&next.x, &query, &filter);
        }
    }
    // Keeps the test from passing with hardly anything compared, should most pairs of points find
    // no polygon.
    EXPECT_GT(compared, 500);
}

TEST(CorridorCorners, FindDetoursCornersAtEveryStepOfManyWalks)
{
    const auto mesh = BuildMesh(Yard(3));
    ASSERT_TRUE(mesh);
    CorridorCorners finder;
    ExpectDetourCornersAlongWalks(*mesh, finder, 1);
}

TEST(CorridorCorners, LeavesCorridorsOverAnOffMeshLinkToDetour)
{
    // The floors leave a gap from x = -1 to x = 1, so the link is the one way across. Its ends at
    // -2.5 and 2.5 lie far enough inside to stay on the mesh after the edges are drawn in by the
    // agent radius of 0.5.
    NavMeshBuildInput input;
    AddFloor(input, -10.0f, -1.0f, -4.0f, 4.0f);
    AddFloor(input, 1.0f, 10.0f, -4.0f, 4.0f);
    const auto mesh = BuildMesh(input, TestSettings(), {NavMeshLinkInput{{-2.5f, 0.0f, 0.0f}, {2.5f, 0.0f, 0.0f}}});
    ASSERT_TRUE(mesh);
    dtNavMeshQuery& query = mesh->query();
    const dtQueryFilter filter;
    const float from[3] = {-8.0f, 0.0f, 0.0f};
    const float to[3] = {8.0f, 0.0f, 0.0f};
    const Way way = FindWay(query, filter, from, to);
    dtPathCorridor corridor;
    ASSERT_TRUE(corridor.init(kMaxPath));
    corridor.reset(way.startRef, way.start);
    corridor.setCorridor(way.end, way.path.data(), way.pathCount);
    Corners kept;
    CorridorCorners finder;
    // The answer is -1 and not 0, since 0 would read as a corridor that has no corners.
    EXPECT_EQ(finder.Find(corridor, mesh->detourMesh(), query, kept.verts.data(), kept.flags.data(),
                          kept.polys.data(), DT_CROWDAGENT_MAX_CORNERS),
              -1);
}

} // namespace
} // namespace engine
