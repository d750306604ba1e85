#include "engine/data/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/match/HeadlessMatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace game::testing {
namespace {

struct MapCase {
    const char* map;
    const char* scene;
    std::uint64_t seed;
};

// Level 0 of every solo map, played headless by the pilot on the game's own scenes, to a win:
// the zombie maps, where the dead come at the player, and the soldier maps, where it has to find
// every soldier on the map and get to it.
const MapCase kMaps[] = {
    {"NormalMap0", "Demo 11", 1}, {"NormalMap1", "Demo 9", 1}, {"NormalMap2", "Demo 4", 1},
    {"NormalMap3", "Demo 8", 1},  {"NormalMap4", "Demo 5", 1}, {"NormalMap5", "Demo 6", 1},
    {"NormalMap6", "Demo 7", 1},  {"NormalMap7", "Demo 12", 1},
};

class SoloMatchScenario : public ::testing::TestWithParam<MapCase> {
protected:
    void SetUp() override
    {
        previousStore = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        previousRoot = engine::Resources::root();
        engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
        engine::Resources::ClearCache();
        RegisterGameComponents();
    }
    void TearDown() override
    {
        engine::Resources::SetRoot(previousRoot);
        engine::Resources::ClearCache();
        engine::KeyValueStore::InstallShared(std::move(previousStore));
    }

    static HeadlessMatch::Summary Play()
    {
        HeadlessMatch::Options options;
        options.map = GetParam().map;
        options.level = 0;
        options.seed = GetParam().seed;
        options.autoplay = true;
        options.maxSeconds = 300.0f;
        return HeadlessMatch::Run(options);
    }

    std::filesystem::path previousRoot;
    std::unique_ptr<engine::KeyValueStore> previousStore;
};

TEST_P(SoloMatchScenario, ThePilotWinsLevelZeroAndTheSameSeedPlaysTheSameMatch)
{
    const HeadlessMatch::Summary first = Play();
    EXPECT_EQ(first.scene, GetParam().scene);
    EXPECT_EQ(first.result, "SUCCESS") << first.ToText();
    EXPECT_EQ(first.enemiesCreated, first.enemiesCount);
    EXPECT_EQ(first.enemyDeaths, first.enemiesCount);
    EXPECT_LE(first.maxAlive, first.eachPerEnemy);
    EXPECT_GT(first.kills + first.headshots, 0);

    engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
    const HeadlessMatch::Summary again = Play();
    EXPECT_EQ(again.frames, first.frames);
    EXPECT_EQ(again.kills, first.kills);
    EXPECT_EQ(again.headshots, first.headshots);
    EXPECT_EQ(again.maxAlive, first.maxAlive);
}

INSTANTIATE_TEST_SUITE_P(Maps, SoloMatchScenario, ::testing::ValuesIn(kMaps),
                         [](const ::testing::TestParamInfo<MapCase>& param) { return std::string(param.param.map); });

} // namespace
} // namespace game::testing
