#include "ScenePoints.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/agents/GunScript.h"
#include "game/agents/CoverNodeScript.h"
#include "game/enemies/HealthScript.h"
#include "game/enemies/WaypointGroup.h"
#include "game/hud/SimpleHUD.h"
#include "game/match/GameConfig.h"
#include "game/match/GameConst.h"
#include "game/match/GameController.h"
#include "game/match/UIFinish.h"
#include "game/player/FPSPlayer.h"
#include "game/progression/WeaponManager.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace game::testing {
namespace {

struct BattleSceneCase {
    const char* scene;
    const char* teamMap;
    const char* soloMap;
};

void PrintTo(const BattleSceneCase& c, std::ostream* out) { *out << c.scene; }

// Each battle scene is played as a team battle on one map and as a free-for-all on another.
const BattleSceneCase kBattleScenes[] = {
    {"Demo 1", "level1", "level8"},
    {"Demo 10", "level2", "level6"},
    {"Demo 2", "level3", "level5"},
    {"Demo 3", "level4", "level7"},
};

constexpr float kBodyHalfHeight = 1.0f;
constexpr float kBodyRadius = 0.5f;
// The sides' spawn points are at least this far apart, so nobody is shot as he appears.
constexpr float kMinSideSeparation = 30.0f;
constexpr float kMinSoloSeparation = 12.0f;

glm::vec3 Feet(const engine::Transform& spawn)
{
    return glm::vec3(spawn.position()) - glm::vec3(0.0f, kBodyHalfHeight + 0.05f, 0.0f);
}

class BattleScenesTest : public ::testing::TestWithParam<BattleSceneCase> {
protected:
    void SetUp() override
    {
        previousStore_ = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        savedTeamMode_ = GameConst::GetInstance().isTeamMode;
        savedPlayerCount_ = GameConfig::currentPlayerCount;
        RegisterGameComponents();
        engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
    }
    void TearDown() override
    {
        GameConst::GetInstance().isTeamMode = savedTeamMode_;
        GameConfig::currentPlayerCount = savedPlayerCount_;
        engine::KeyValueStore::InstallShared(std::move(previousStore_));
    }

    // Loads the scene the way the front end does for `map`.
    GameController& Load(const char* map)
    {
        GameConst& catalogue = GameConst::GetInstance();
        catalogue.currentMapName = map;
        EXPECT_EQ(catalogue.GetSceneName(), GetParam().scene);
        engine::SceneManager::LoadScene(GetParam().scene);
        runtime.Tick();
        engine::Physics::SyncTransforms();
        EXPECT_NE(GameController::instance, nullptr);
        return *GameController::instance;
    }

    engine::LogCapture log;
    engine::Runtime runtime;

private:
    std::unique_ptr<engine::KeyValueStore> previousStore_;
    bool savedTeamMode_ = true;
    int savedPlayerCount_ = 8;
};

// A scene holds both set-ups; the map's form picks one, and its spawn points stand free on a
// floor of the navigation mesh, the player's side first and far from the other side, all of them
// walkable to one another.
TEST_P(BattleScenesTest, BothFormsFindEnoughSpawnPointsOnTheNavigationMeshWithTheSidesApart)
{
    struct Form {
        const char* map;
        bool team;
        int fighters;
    };
    for (const Form form : {Form{GetParam().teamMap, true, 8}, Form{GetParam().soloMap, false, 6}}) {
        GameController& battle = Load(form.map);
        ASSERT_TRUE(log.errors().empty()) << log.errors().front();
        ASSERT_NE(engine::NavigationSystem::Find()->navMesh(), nullptr);
        EXPECT_EQ(battle.IsTeamMode, form.team) << form.map;
        EXPECT_EQ(GameConfig::currentPlayerCount, form.fighters);
        ASSERT_EQ(battle.spawnPosition.size(), static_cast<std::size_t>(form.fighters)) << form.map;
        EXPECT_EQ(battle.m_Player.get(), engine::GameObject::FindObjectOfType<FPSPlayer>());

        const std::size_t half = battle.spawnPosition.size() / 2;
        for (std::size_t i = 0; i < battle.spawnPosition.size(); ++i) {
            const engine::Transform& spawn = *battle.spawnPosition[i];
            const glm::vec3 centre = spawn.position();
            const glm::vec3 up(0.0f, kBodyHalfHeight - kBodyRadius, 0.0f);
            EXPECT_FALSE(engine::Physics::CheckCapsule(centre - up, centre + up, kBodyRadius, kLevelGeometry,
                                                       engine::QueryTriggerInteraction::Ignore))
                << Where(spawn) << " is inside the level";
            EXPECT_TRUE(OnNavMesh(Feet(spawn))) << Where(spawn);
            EXPECT_TRUE(Reachable(Feet(*battle.spawnPosition.front()), Feet(spawn))) << Where(spawn);
            for (std::size_t j = 0; j < i; ++j) {
                const float apart = glm::distance(centre, glm::vec3(battle.spawnPosition[j]->position()));
                if (!form.team) {
                    EXPECT_GE(apart, kMinSoloSeparation) << Where(spawn);
                } else if ((i < half) != (j < half)) {
                    EXPECT_GE(apart, kMinSideSeparation) << Where(spawn);
                }
            }
        }
        // The player stands on a point of its own half.
        const glm::vec3 player = battle.m_Player->transform().position();
        bool onOwnHalf = false;
        for (std::size_t i = 0; i < half; ++i) onOwnHalf |= glm::vec3(battle.spawnPosition[i]->position()) == player;
        EXPECT_TRUE(onOwnHalf) << form.map;
    }
}

// What the agents use: cover nodes behind something solid and patrol routes they can walk, and
// templates enough for every draw.
// The draws without repetition have something to draw between: within each half of a side list
// (and the free-for-all list) every soldier is a different variant, carrying a gun of the weapon
// catalogue, and at least three kinds of gun and tuning; the armour shows the side's colour.
void ExpectDifferentSoldiers(const GameController& battle)
{
    const std::vector<WeaponItem> catalogue = WeaponManager::LoadCatalogue();
    struct List {
        const char* what;
        const std::vector<engine::Prefab>* templates;
        std::size_t halves;
        int colourChannel; // the strongest colour channel of the armour, -1 for any
    };
    for (const List& list : {List{"player's side", &battle.allTeamGoodList, 2, 2},
                             List{"enemy side", &battle.allTeamBadList, 2, 0},
                             List{"free-for-all", &battle.soloObjects, 1, -1}}) {
        SCOPED_TRACE(list.what);
        const std::size_t half = list.templates->size() / list.halves;
        for (std::size_t start = 0; start + half <= list.templates->size(); start += half) {
            std::set<std::string> variants;
            std::set<std::tuple<int, int, float, float>> guns;
            for (std::size_t i = start; i < start + half; ++i) {
                const engine::Prefab& variant = (*list.templates)[i];
                variants.insert(variant.path());
                engine::GameObject* soldier = engine::Instantiate(variant);
                ASSERT_NE(soldier, nullptr) << variant.path();
                const GunScript* gun = soldier->GetComponent<GunScript>();
                ASSERT_GE(gun->currentWeapon, 1) << variant.path();
                ASSERT_LE(static_cast<std::size_t>(gun->currentWeapon), catalogue.size()) << variant.path();
                EXPECT_TRUE(catalogue[static_cast<std::size_t>(gun->currentWeapon) - 1].isGun) << variant.path();
                const HealthScript* health = soldier->GetComponent<HealthScript>();
                guns.insert({gun->currentWeapon, gun->pelletsPerShot, gun->inaccuracy, health->health});
                // Every piece of the body, armour too, falls when the soldier dies.
                for (const engine::Rigidbody* body : soldier->GetComponentsInChildren<engine::Rigidbody>()) {
                    EXPECT_TRUE(std::any_of(health->rigidbodies.begin(), health->rigidbodies.end(),
                                            [body](const auto& listed) { return listed.get() == body; }))
                        << variant.path() << ": " << body->gameObject().name() << " stays in the air";
                }
                int coloured = 0;
                for (const engine::MeshRenderer* part : soldier->GetComponentsInChildren<engine::MeshRenderer>()) {
                    if (part->sharedMaterials.empty() || !part->sharedMaterials.front()) continue;
                    const engine::Color colour = part->sharedMaterials.front()->color();
                    const float channels[] = {colour.r, colour.g, colour.b};
                    for (int c = 0; c < 3 && list.colourChannel >= 0; ++c) {
                        if (c != list.colourChannel) {
                            EXPECT_GT(channels[list.colourChannel], channels[c]) << variant.path();
                        }
                    }
                    ++coloured;
                }
                EXPECT_GE(coloured, 2) << variant.path() << " shows its armour";
                engine::Object::DestroyImmediate(soldier);
            }
            EXPECT_EQ(variants.size(), half) << "a half repeats a soldier";
            EXPECT_GE(guns.size(), std::min<std::size_t>(half, 3));
        }
    }
}

TEST_P(BattleScenesTest, CoverNodesAndPatrolRoutesAreOnTheMeshAndTheTemplateListsAreLongEnough)
{
    GameController& battle = Load(GetParam().teamMap);
    const std::vector<CoverNodeScript*> cover = engine::GameObject::FindObjectsOfType<CoverNodeScript>();
    EXPECT_GE(cover.size(), 16u);
    for (const CoverNodeScript* node : cover) {
        const glm::vec3 at = node->transform().position();
        EXPECT_TRUE(OnNavMesh(at)) << Where(node->transform());
        EXPECT_TRUE(engine::Physics::CheckSphere(at + glm::vec3(0.0f, 1.0f, 0.0f), 0.9f, kLevelGeometry,
                                                 engine::QueryTriggerInteraction::Ignore))
            << Where(node->transform()) << " hides behind nothing";
        EXPECT_TRUE(Reachable(Feet(*battle.spawnPosition.front()), at)) << Where(node->transform());
    }
    const std::vector<WaypointGroup*> routes = engine::GameObject::FindObjectsOfType<WaypointGroup>();
    EXPECT_GE(routes.size(), 3u);
    for (const WaypointGroup* route : routes) {
        const std::vector<engine::Transform*> points = route->wayPoints();
        EXPECT_GE(points.size(), 2u);
        for (const engine::Transform* point : points) {
            EXPECT_TRUE(OnNavMesh(point->position())) << Where(*point);
            EXPECT_TRUE(Reachable(points.front()->position(), point->position())) << Where(*point);
        }
    }
    // Each half of a side list serves a whole side: the enemy side of four draws four.
    for (const auto* list : {&battle.allTeamGoodList, &battle.allTeamBadList}) {
        EXPECT_GE(list->size(), 8u);
        for (const engine::Prefab& fighter : *list) EXPECT_TRUE(fighter);
    }
    EXPECT_GE(battle.soloObjects.size(), 5u);
    ExpectDifferentSoldiers(battle);
    // The rig is first in the scene and brings the HUD and the battle's results panel.
    EXPECT_NE(SimpleHUD::Instance(), nullptr);
    const UIFinish* results = engine::GameObject::FindObjectOfType<UIFinish>(true);
    ASSERT_NE(results, nullptr);
    EXPECT_FALSE(results->gameObject().activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Scenes, BattleScenesTest, ::testing::ValuesIn(kBattleScenes));

} // namespace
} // namespace game::testing
