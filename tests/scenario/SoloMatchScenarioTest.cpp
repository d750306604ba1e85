#include "scenario/MatchContent.h"

#include "engine/data/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/match/HeadlessMatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game::testing {
namespace {

struct MapCase {
    const char* map;
    // A test scene standing in for the map's scene until it exists; empty plays the map's own.
    const char* standIn;
    const char* scene;
};

// Level 0 of each map, played headless by the pilot, to a win.
const MapCase kMaps[] = {
    {"NormalMap0", "SoloYard", "Demo 11"},
    {"NormalMap1", "SoloYardZombies", "Demo 9"},
};

class SoloMatchScenario : public ::testing::TestWithParam<MapCase> {
protected:
    void SetUp() override
    {
        previousStore = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        previousRoot = engine::Resources::root();
        if (*GetParam().standIn) content.StandIn(GetParam().scene, GetParam().standIn);
        engine::Resources::SetRoot(content.folder());
        engine::Resources::ClearCache();
        RegisterGameComponents();
    }
    void TearDown() override
    {
        engine::Resources::SetRoot(previousRoot);
        engine::Resources::ClearCache();
        engine::KeyValueStore::InstallShared(std::move(previousStore));
    }

    static HeadlessMatch::Summary Play(std::uint64_t seed)
    {
        HeadlessMatch::Options options;
        options.map = GetParam().map;
        options.level = 0;
        options.seed = seed;
        options.autoplay = true;
        options.maxSeconds = 300.0f;
        return HeadlessMatch::Run(options);
    }

    MatchContent content{"scenario"};
    std::filesystem::path previousRoot;
    std::unique_ptr<engine::KeyValueStore> previousStore;
};

TEST_P(SoloMatchScenario, ThePilotWinsLevelZeroAndTheSameSeedPlaysTheSameMatch)
{
    const HeadlessMatch::Summary first = Play(1);
    EXPECT_EQ(first.scene, GetParam().scene);
    EXPECT_EQ(first.result, "SUCCESS") << first.ToText();
    EXPECT_EQ(first.enemiesCreated, first.enemiesCount);
    EXPECT_EQ(first.enemyDeaths, first.enemiesCount);
    EXPECT_LE(first.maxAlive, first.eachPerEnemy);
    EXPECT_GT(first.kills + first.headshots, 0);

    engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
    const HeadlessMatch::Summary again = Play(1);
    EXPECT_EQ(again.frames, first.frames);
    EXPECT_EQ(again.kills, first.kills);
    EXPECT_EQ(again.headshots, first.headshots);
    EXPECT_EQ(again.maxAlive, first.maxAlive);
}

INSTANTIATE_TEST_SUITE_P(Maps, SoloMatchScenario, ::testing::ValuesIn(kMaps),
                         [](const ::testing::TestParamInfo<MapCase>& param) { return std::string(param.param.map); });

} // namespace
} // namespace game::testing
