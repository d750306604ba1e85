/*
 * Runs zombies in a live scene and checks where they go: along patrol routes, on watch, after a
 * lost player, back onto the navigation mesh and around a wall. Each test places the player in or
 * out of sight, creates a zombie with the options it needs and lets time pass, either for a fixed
 * span or until a condition holds. Positions are compared with some slack, because movement
 * happens in whole ticks.
 */
#include "ZombieScene.h"

namespace game::testing {
namespace {

class ZombieMovementTest : public ZombieScene {};

TEST_F(ZombieMovementTest, APatrolWalksItsWaypointsInOrderFromTheFirstAndStartsOverAfterTheLast)
{
    MovePlayer(glm::vec3(0.0f, 1.0f, -38.0f)); // far out of sight
    const std::vector<glm::vec3> points = {{10.0f, 0.0f, 10.0f}, {20.0f, 0.0f, 10.0f}, {20.0f, 0.0f, 20.0f}};
    struct Case {
        int firstWaypoint;
        std::vector<int> visits;
    };
    // firstWaypoint counts from 1 while currentWaypoint is an index from 0. Starting at 2
    // therefore gives the visits 1, 2, 0, 1, which includes the step from the last point back to
    // the first.
    for (const Case& c : {Case{1, {0, 1, 2, 0}}, Case{2, {1, 2, 0, 1}}}) {
        SCOPED_TRACE(c.firstWaypoint);
        WaypointGroup* route = MakeRoute(points);
        AI* zombie = MakeZombie({.position = glm::vec3(15.0f, 0.0f, 15.0f), .firstWaypoint = c.firstWaypoint});
        // Handed over right after creation, as the solo controller does.
        zombie->waypointGroup = route;
        // Gives the zombie time to start and take up its route before the first index is read.
        runtime.RunFor(0.5f);
        std::vector<int> visits = {zombie->currentWaypoint};
        // Goes on for up to 40 simulated seconds, but stops as soon as enough waypoints have been
        // recorded.
        for (float t = 0.0f; t < 40.0f && visits.size() < c.visits.size(); t += engine::Runtime::kHeadlessFrameTime) {
            const int before = zombie->currentWaypoint;
            runtime.Tick();
            if (zombie->currentWaypoint == before) continue;
            // When the index changes, the zombie must be near the waypoint it is leaving. The
            // extra 0.1 covers the distance it moves within that tick.
            EXPECT_LE(FlatDistance(zombie->transform().position(), points[before]), zombie->pickNextDestDist + 0.1f)
                << "moved on before reaching waypoint " << before;
            visits.push_back(zombie->currentWaypoint);
        }
        EXPECT_EQ(visits, c.visits);
        engine::Object::Destroy(&zombie->gameObject());
        engine::Object::Destroy(&route->gameObject());
        // Lets the destroyed zombie and route go before the next case creates its own.
        runtime.Tick();
    }
}

TEST_F(ZombieMovementTest, AZombieStandingWatchKeepsItsPlaceDespiteARoute)
{
    MovePlayer(glm::vec3(0.0f, 1.0f, -38.0f));
    const glm::vec3 spawn(15.0f, 0.0f, 15.0f);
    AI* zombie = MakeZombie({.position = spawn, .standWatch = true, .route = MakeRoute({{5.0f, 0.0f, 5.0f}})});
    runtime.RunFor(6.0f);
    // The route's one point is about 14 metres away, so a zombie that followed it would be well
    // off its place after six seconds.
    EXPECT_LT(FlatDistance(zombie->transform().position(), spawn), 0.05f);

    // Brings the player to 10 metres from the zombie, to show that staying put does not stop it
    // from noticing and chasing.
    MovePlayer(glm::vec3(15.0f, 1.0f, 5.0f));
    EXPECT_TRUE(RunUntil(1.0f, [&] { return Chasing(*zombie); })) << "a watch still looks out";
}

TEST_F(ZombieMovementTest, AZombieTurnsToFaceAPointAndOnceFacingItIsNoLongerMarkedMoved)
{
    MovePlayer(glm::vec3(0.0f, 1.0f, -38.0f));
    const glm::vec3 spawn(15.0f, 0.0f, 15.0f);
    AI* zombie = MakeZombie({.position = spawn, .standWatch = true});
    runtime.RunFor(0.5f);
    const glm::vec3 point = spawn + glm::vec3(-10.0f, 0.0f, 0.0f);
    // Started by hand on a zombie that stands watch, so no walking mixes with the turn.
    zombie->StartRoutine("RotateTowards", zombie->RotateTowards(point, 10.0f, 10.0f, false));
    runtime.RunFor(3.0f);
    const glm::vec3 forward = zombie->transform().forward();
    // The height is dropped first, so just the heading counts. A dot product above 0.9999 means
    // less than about 0.8 degrees off.
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(forward.x, 0.0f, forward.z)), glm::vec3(-1.0f, 0.0f, 0.0f)), 0.9999f);

    // Still turning toward a point it faces: the physics has no part of it to place anew.
    const auto settled = zombie->transform().changeCount();
    runtime.RunFor(0.5f);
    EXPECT_EQ(zombie->transform().changeCount(), settled);
}

TEST_F(ZombieMovementTest, AZombieThatLosesSightForSixSecondsGivesUpAndReturnsToItsRoute)
{
    const glm::vec3 waypoint(-15.0f, 0.0f, 15.0f);
    WaypointGroup* route = MakeRoute({waypoint});
    // Out of reach: it chases and stops short, but never gets to attack.
    AI* zombie = MakeZombie({.position = glm::vec3(0.0f, 0.0f, 12.0f), .shootRange = 6.0f, .route = route});
    // The chase must be under way with the player in view, or there would be no sight to lose and
    // the timing below would mean nothing.
    ASSERT_TRUE(RunUntil(3.0f, [&] { return Chasing(*zombie) && zombie->targetVisible; }));

    // Up above a ceiling: out of sight, within the distance it keeps a target.
    MakeWall(glm::vec3(0.0f, 6.0f, 0.0f), glm::vec3(80.0f, 0.5f, 80.0f));
    MovePlayer(glm::vec3(0.0f, 10.0f, 0.0f));
    runtime.Tick();
    // Read after one tick under the new conditions, so it holds the last moment of sight from
    // which the timeout is measured.
    const float lostAt = zombie->lastVisibleTime;
    // The two waits form a rough window, from 5.5 to 7 seconds after the player vanished. The
    // exact limits are checked afterwards against the recorded time.
    EXPECT_FALSE(RunUntil(5.5f, [&] { return !Chasing(*zombie); })) << "gave up too early";
    EXPECT_TRUE(RunUntil(1.5f, [&] { return !Chasing(*zombie); }));
    const float gaveUpAfter = engine::Time::time() - lostAt;
    EXPECT_GE(gaveUpAfter, AI::kSightTimeout);
    // Two loop intervals of slack are allowed, since the end of the timeout may fall between two
    // passes of the brain's loop.
    EXPECT_LE(gaveUpAfter, AI::kSightTimeout + 2.0f * AI::kLoopInterval);

    EXPECT_TRUE(RunUntil(15.0f, [&] {
        return FlatDistance(zombie->transform().position(), waypoint) <= zombie->pickNextDestDist;
    })) << "back on its route";
}

TEST_F(ZombieMovementTest, AZombieOffTheNavigationMeshIsPutOnItsNearestPointAfterAWhile)
{
    // Three metres above the floor: further than an agent may stand off the mesh.
    const glm::vec3 spawn(5.0f, 3.0f, 5.0f);
    AI* zombie = MakeZombie({.position = spawn});
    // Stops half a second short of the waiting time, when the zombie must still be off the mesh
    // with a negative spawnTime.
    runtime.RunFor(zombie->navMeshWaitTime - 0.5f);
    EXPECT_FALSE(zombie->agent->isOnNavMesh());
    EXPECT_LT(zombie->spawnTime, 0.0f) << "waiting for the mesh";

    // Carries the clock to half a second past the waiting time, by which the zombie must have been
    // moved.
    runtime.RunFor(1.0f);
    ASSERT_TRUE(zombie->agent->isOnNavMesh());
    const glm::vec3 placed = zombie->transform().position();
    EXPECT_NEAR(placed.y, 0.0f, 0.2f);
    // The nearest point lies straight below, so the height falls from 3 to about 0 while the place
    // on the floor hardly changes.
    EXPECT_LT(FlatDistance(placed, spawn), 0.2f);
    EXPECT_TRUE(RunUntil(3.0f, [&] { return Chasing(*zombie); })) << "and goes on as usual";
}

TEST_F(ZombieMovementTest, AHunterRunsForThePlayerFromTheStartWithoutSight)
{
    // Ten metres wide and four high, it stands across the straight line from the zombie to the
    // player, blocking both view and direct path.
    MakeWall(glm::vec3(0.0f, 2.0f, 10.0f), glm::vec3(10.0f, 4.0f, 0.5f));
    const glm::vec3 spawn(0.0f, 0.0f, 25.0f);
    AI* zombie = MakeZombie({.position = spawn, .huntPlayer = true});
    runtime.RunFor(0.5f);
    // Checked after half a second, with the wall still in between, so the target can't have come
    // from seeing the player.
    EXPECT_TRUE(Targets(*zombie));
    EXPECT_TRUE(Chasing(*zombie));
    // Time enough to get round the wall and cover the 25 metres down to less than 3.
    runtime.RunFor(12.0f);
    EXPECT_LT(FlatDistance(zombie->transform().position(), playerObject->transform().position()), 3.0f)
        << "around the wall to the player";
    EXPECT_TRUE(Targets(*zombie)) << "a hunter never gives up";
}

} // namespace
} // namespace game::testing
