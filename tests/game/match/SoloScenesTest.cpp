/*
 * Runs the same two tests on each authored solo scene, against its real geometry, navigation mesh
 * and physics. The fixture loads the scene and ticks one frame, so the controller has already
 * placed the player when a test body begins. The first test inspects the layout: wiring, spawn
 * points, patrol routes or cover nodes, and map size. The second plays: it puts the player at the
 * foot of each ladder, pushes the joystick forward and checks where the climb ends. Positions set
 * by hand must be synchronised with physics before a query can rely on them.
 */
#include "ScenePoints.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputFeed.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/agents/CoverNodeScript.h"
#include "game/enemies/WaypointGroup.h"
#include "game/match/GameControllerNormalMode.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/InputControl.h"
#include "game/player/Ladder.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace game::testing {
namespace {

// One test case: the scene to load, the map name that labels it, and whether its enemies are
// zombies, which decides between the patrol route checks and the cover checks.
struct SoloScene {
    const char* scene;
    const char* map;
    bool zombie;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const SoloScene& scene, std::ostream* out) { *out << scene.map << " (" << scene.scene << ")"; }

// Which solo map is played against which enemies.
const SoloScene kSoloScenes[] = {
    {"Demo 11", "NormalMap0", true},  {"Demo 9", "NormalMap1", false}, {"Demo 4", "NormalMap2", false},
    {"Demo 8", "NormalMap3", true},   {"Demo 5", "NormalMap4", false}, {"Demo 6", "NormalMap5", true},
    {"Demo 7", "NormalMap6", false},  {"Demo 12", "NormalMap7", true},
};

// The player's body capsule: 2 m tall, 0.5 m round, centred on the player's position.
constexpr float kPlayerHalfHeight = 1.0f;
constexpr float kPlayerRadius = 0.5f;
// Measured on the ground plane, ignoring height.
constexpr float kMinSpawnSeparation = 15.0f;
constexpr float kMinMapSize = 60.0f;
constexpr float kMaxMapSize = 120.0f;
// A cover node is within reach of something solid at crouching height; the probe stays clear of
// the floor it stands on.
constexpr glm::vec3 kCoverProbe(0.0f, 1.0f, 0.0f);
// Centred 1 m above the node, the sphere reaches down to 0.1 m, so a flat floor at the node's
// height does not count as cover.
constexpr float kCoverProbeRadius = 0.9f;

// Direct children in hierarchy order, which the wiring checks rely on. A missing parent gives an
// empty list, so the callers' minimum counts report it.
std::vector<engine::Transform*> Children(const char* path)
{
    std::vector<engine::Transform*> children;
    if (engine::GameObject* parent = engine::GameObject::Find(path))
        for (int i = 0; i < parent->transform().childCount(); ++i) children.push_back(parent->transform().GetChild(i));
    return children;
}

// Reads the template's JSON without instantiating it. Only components on the root object are seen,
// and a template with no component list has none.
bool TemplateHas(const engine::Prefab& prefab, const std::string& component)
{
    const engine::JsonValue* components = prefab.asset().root.Find("components");
    if (!components) return false;
    return std::ranges::any_of(components->items(), [&](const engine::JsonValue& entry) {
        const engine::JsonValue* type = entry.Find("type");
        return type && type->AsString() == component;
    });
}

class SoloScenesTest : public ::testing::TestWithParam<SoloScene> {
protected:
    void SetUp() override
    {
        // An in-memory store keeps progress saved on the machine from affecting the scene, and the
        // test from changing it.
        previousStore_ = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        RegisterGameComponents();
        engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
        // Component types and the content root are in place before the scene that uses them is
        // loaded.
        engine::SceneManager::LoadScene(GetParam().scene);
        runtime.Tick();
        // The tests query physics directly, so colliders must first be brought to their objects'
        // current places.
        engine::Physics::SyncTransforms();
    }

    void TearDown() override
    {
        // The joystick state is shared and outlives the scene; a ladder test that stops at an
        // ASSERT could otherwise leave it pushed forward for the next case.
        engine::InputFeed::SetJoystick(InputControl::kMoveJoystick, glm::vec2(0.0f));
        engine::KeyValueStore::InstallShared(std::move(previousStore_));
    }

    // Declared before the runtime and filled during SetUp, so errors logged while the scene loads
    // are there for the first test to check.
    engine::LogCapture log;
    engine::Runtime runtime;

private:
    std::unique_ptr<engine::KeyValueStore> previousStore_;
};

// Each solo scene loads cleanly and holds what the solo controller and its enemies rely on: spawn
// points and patrol routes on a navigation mesh that joins them to the player, cover nodes behind
// real cover, players spawned in the open on a floor and walled in, and a map of a playable size.
TEST_P(SoloScenesTest, LoadsWithSpawnsRoutesAndCoverOnTheNavigationMesh)
{
    const SoloScene& expected = GetParam();
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    ASSERT_NE(engine::NavigationSystem::Find(), nullptr);
    ASSERT_NE(engine::NavigationSystem::Find()->navMesh(), nullptr) << "no navigation mesh was built";

    // The controller is wired to the scene's own spawn points, in order, and to its player.
    engine::GameObject* match = engine::GameObject::Find("Match");
    ASSERT_NE(match, nullptr);
    auto* controller = match->GetComponent<GameControllerNormalMode>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->isZombieMode, expected.zombie);
    engine::GameObject* player = engine::GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(controller->m_Player.get(), player->GetComponent<FPSPlayer>());

    const std::vector<engine::Transform*> players = Children("PlayerSpawns");
    const std::vector<engine::Transform*> enemies = Children("EnemySpawns");
    ASSERT_GE(players.size(), 2u);
    ASSERT_GE(enemies.size(), 8u);
    // The sizes are asserted equal before the loops below index both lists together.
    ASSERT_EQ(controller->playerSpawnPosition.size(), players.size());
    ASSERT_EQ(controller->enemiesSpwanPosition.size(), enemies.size());
    for (std::size_t i = 0; i < players.size(); ++i) EXPECT_EQ(controller->playerSpawnPosition[i].get(), players[i]);
    for (std::size_t i = 0; i < enemies.size(); ++i) EXPECT_EQ(controller->enemiesSpwanPosition[i].get(), enemies[i]);
    // The controller has put the player on one of the spawn points.
    EXPECT_TRUE(std::any_of(players.begin(), players.end(), [&](const engine::Transform* spawn) {
        // Exact equality of floats is intended: the position should be a copy of the spawn's, not
        // yet moved by the first frame.
        return glm::vec3(spawn->position()) == glm::vec3(player->transform().position());
    }));

    ASSERT_FALSE(controller->enemiesObjects.empty());
    for (const engine::Prefab& enemy : controller->enemiesObjects) {
        ASSERT_TRUE(enemy);
        EXPECT_TRUE(TemplateHas(enemy, expected.zombie ? "AI" : "BaseScript")) << enemy.path();
    }

    // Players start standing on a floor with room for their body, and each enemy spawn is far from
    // them yet walkable to them.
    std::vector<glm::vec3> playerFeet;
    for (const engine::Transform* spawn : players) {
        const glm::vec3 centre = spawn->position();
        // Offset from the centre to each end sphere: 1.0 - 0.5 = 0.5 m, and the 0.5 m radius on
        // top of that gives the full 1 m up and down.
        const glm::vec3 up(0.0f, kPlayerHalfHeight - kPlayerRadius, 0.0f);
        EXPECT_FALSE(engine::Physics::CheckCapsule(centre - up, centre + up, kPlayerRadius, kLevelGeometry,
                                                   engine::QueryTriggerInteraction::Ignore))
            << Where(*spawn) << " is inside the level";
        const glm::vec3 feet = centre - glm::vec3(0.0f, kPlayerHalfHeight, 0.0f);
        // The ray is 1.2 m long from the body's centre, so the floor may lie at most 0.2 m below
        // the feet.
        EXPECT_TRUE(engine::Physics::Raycast(centre, glm::vec3(0.0f, -1.0f, 0.0f), kPlayerHalfHeight + 0.2f,
                                             kLevelGeometry, engine::QueryTriggerInteraction::Ignore))
            << Where(*spawn) << " has no floor under it";
        EXPECT_TRUE(OnNavMesh(feet)) << Where(*spawn);
        // Sixteen rays 22.5 degrees apart make a full turn. Each is 180 m long, more than the 170
        // m or so across the diagonal of a 120 m square, so a miss means a gap in the walls and
        // not a short ray.
        for (int step = 0; step < 16; ++step) {
            const float angle = glm::radians(22.5f * static_cast<float>(step));
            EXPECT_TRUE(engine::Physics::Raycast(centre, glm::vec3(std::sin(angle), 0.0f, std::cos(angle)),
                                                 kMaxMapSize * 1.5f, kLevelGeometry,
                                                 engine::QueryTriggerInteraction::Ignore))
                << Where(*spawn) << " looks out of the map at " << 22.5f * static_cast<float>(step) << " degrees";
        }
        playerFeet.push_back(feet);
    }
    for (const engine::Transform* spawn : enemies) {
        const glm::vec3 at = spawn->position();
        EXPECT_TRUE(OnNavMesh(at)) << Where(*spawn);
        // The path is checked to the first player spawn only, while the distance below is checked
        // to each of them.
        EXPECT_TRUE(Reachable(at, playerFeet.front())) << Where(*spawn) << " cannot walk to the player";
        for (const glm::vec3& feet : playerFeet)
            EXPECT_GE(glm::distance(glm::vec2(at.x, at.z), glm::vec2(feet.x, feet.z)), kMinSpawnSeparation)
                << Where(*spawn);
    }

    if (expected.zombie) {
        // Every spawn hands its zombies a patrol route they can walk.
        for (const engine::Transform* spawn : enemies) {
            // Inactive routes are included, so a second, disabled one under the same spawn would
            // also fail the count.
            const std::vector<WaypointGroup*> routes = spawn->gameObject().GetComponentsInChildren<WaypointGroup>(true);
            ASSERT_EQ(routes.size(), 1u) << Where(*spawn);
            const std::vector<engine::Transform*> waypoints = routes.front()->wayPoints();
            EXPECT_GE(waypoints.size(), 3u) << Where(*spawn);
            EXPECT_LE(waypoints.size(), 6u) << Where(*spawn);
            for (const engine::Transform* waypoint : waypoints) {
                EXPECT_TRUE(OnNavMesh(waypoint->position())) << Where(*spawn) << ": " << Where(*waypoint);
                // Being on the mesh is not enough: a waypoint on a separate island of it would
                // pass the check above but have no complete path from the spawn.
                EXPECT_TRUE(Reachable(spawn->position(), waypoint->position()))
                    << Where(*spawn) << ": " << Where(*waypoint);
            }
        }
    } else {
        // Cover nodes stand on the mesh right behind something solid; high cover has a firing spot
        // on the mesh too.
        const std::vector<engine::Transform*> nodes = Children("CoverNodes");
        EXPECT_GE(nodes.size(), 8u);
        for (const engine::Transform* node : nodes) {
            const auto* cover = node->GetComponent<CoverNodeScript>();
            // Asserted because the checks below read the component.
            ASSERT_NE(cover, nullptr) << Where(*node);
            EXPECT_TRUE(OnNavMesh(node->position())) << Where(*node);
            EXPECT_TRUE(engine::Physics::CheckSphere(glm::vec3(node->position()) + kCoverProbe, kCoverProbeRadius,
                                                     kLevelGeometry, engine::QueryTriggerInteraction::Ignore))
                << Where(*node) << " is in the open";
            // The two must agree: a standing cover without a firing position fails, and so does a
            // low one that has it.
            EXPECT_EQ(cover->standingCover, static_cast<bool>(cover->firingPosition)) << Where(*node);
            EXPECT_TRUE(OnNavMesh(cover->FiringPosition())) << Where(*node) << " fires from off the mesh";
        }
    }

    // The level's solid geometry spans a map of 60 to 120 m each way.
    engine::GameObject* level = engine::GameObject::Find("Level");
    ASSERT_NE(level, nullptr);
    // The box starts inside out so the first collider sets both corners. lowest() is needed
    // because min() is the smallest positive float, which would be wrong for a map lying wholly at
    // negative coordinates.
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (const engine::Collider* collider : level->GetComponentsInChildren<engine::Collider>()) {
        // Triggers are volumes, not walls or floors, and could stretch the measured size.
        if (collider->isTrigger()) continue;
        low = glm::min(low, glm::vec3(collider->bounds().min()));
        high = glm::max(high, glm::vec3(collider->bounds().max()));
    }
    // Only the ground extents are limited; height is left free.
    for (const float extent : {high.x - low.x, high.z - low.z}) {
        EXPECT_GE(extent, kMinMapSize);
        EXPECT_LE(extent, kMaxMapSize);
    }
}

// Walking into the foot of any ladder and holding forward climbs it and steps off onto the floor
// at its top.
TEST_P(SoloScenesTest, EveryLadderTakesThePlayerUpOntoWhatItLeansOn)
{
    engine::GameObject* player = engine::GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    auto* walker = player->GetComponent<FPSRigidBodyWalker>();
    ASSERT_NE(walker, nullptr);
    // A scene without ladders passes, as the loop has nothing to visit.
    for (Ladder* ladder : engine::GameObject::FindObjectsOfType<Ladder>()) {
        ASSERT_TRUE(ladder->target && ladder->ro) << ladder->name();
        const glm::vec3 hold = ladder->target->position();
        const glm::vec3 into = ladder->ro->position();
        engine::RaycastHit top;
        // Cast from 20 m above the point the ladder leans on, so the first surface hit is the top
        // the player should end up standing on.
        ASSERT_TRUE(engine::Physics::Raycast(into + glm::vec3(0.0f, 20.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), top,
                                             40.0f, kLevelGeometry, engine::QueryTriggerInteraction::Ignore))
            << ladder->name() << " leans on nothing";
        // Height is dropped so the approach is level; the two points must differ in x or z, or
        // there would be no direction to normalise.
        const glm::vec3 towards = glm::normalize(glm::vec3(into.x - hold.x, 0.0f, into.z - hold.z));
        // Starts 1 m back from the hold with the feet 0.05 m above its height. A hold at (0, 0, 5)
        // leaning towards (0, 3, 6) gives the direction (0, 0, 1) and a start at (0, 1.05, 4).
        player->transform().SetPosition(hold - towards + glm::vec3(0.0f, kPlayerHalfHeight + 0.05f, 0.0f));
        // Clears speed left over from the previous ladder; the short run below then lets the body
        // settle on the floor.
        player->GetComponent<engine::Rigidbody>()->SetVelocity(glm::vec3(0.0f));
        engine::Physics::SyncTransforms();
        runtime.RunFor(0.3f);

        // Forward on the joystick follows the view, so the player is turned to the ladder before
        // it is pushed.
        walker->FaceTowards(into);
        engine::InputFeed::SetJoystick(InputControl::kMoveJoystick, glm::vec2(0.0f, 1.0f));
        bool climbed = false;
        // Ends once a climb has begun and finished. The cap of 600 frames keeps a player who never
        // gets on, or never gets off, from hanging the test.
        for (int frame = 0; frame < 600 && !(climbed && !walker->climbing); ++frame) {
            runtime.Tick();
            // Latched, because the walker's own flag drops again at the top.
            climbed = climbed || walker->climbing;
        }
        // Forward is held a little longer to carry the player off the ladder onto the floor; after
        // release, one second lets the body come to rest before it is measured.
        runtime.RunFor(0.3f);
        engine::InputFeed::SetJoystick(InputControl::kMoveJoystick, glm::vec2(0.0f));
        runtime.RunFor(1.0f);

        EXPECT_TRUE(climbed) << ladder->name();
        EXPECT_TRUE(walker->grounded) << ladder->name();
        // The position is the body's centre, so half the height is taken off to compare the feet
        // with the surface found earlier.
        EXPECT_NEAR(player->transform().position().y - kPlayerHalfHeight, top.point.y, 0.15f) << ladder->name();
    }
}

// Cases are named after the map because GoogleTest does not allow spaces in names, and the scene
// names contain them.
INSTANTIATE_TEST_SUITE_P(SoloMaps, SoloScenesTest, ::testing::ValuesIn(kSoloScenes),
                         [](const ::testing::TestParamInfo<SoloScene>& scene) { return std::string(scene.param.map); });

} // namespace
} // namespace game::testing
