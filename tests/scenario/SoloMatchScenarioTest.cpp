#include "support/GameContentTest.h"

#include "engine/store/KeyValueStore.h"
#include "game/match/HeadlessMatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace game::testing {
namespace {

struct MapCase {
    const char* map;
    const char* scene;
};

// Level 0 of every solo map, played headless by the pilot on the game's own scenes: the zombie
// maps, where the dead come at the player, and the soldier maps, where it has to find every
// soldier on the map and get to it and the soldiers fight back. The pilot plays like a fair
// player, so it is asked to win most matches, not every one.
const MapCase kMaps[] = {
    {"NormalMap0", "Demo 11"}, {"NormalMap1", "Demo 9"}, {"NormalMap2", "Demo 4"}, {"NormalMap3", "Demo 8"},
    {"NormalMap4", "Demo 5"},  {"NormalMap5", "Demo 6"}, {"NormalMap6", "Demo 7"}, {"NormalMap7", "Demo 12"},
};
constexpr std::uint64_t kSeeds = 4;

class SoloMatchScenario : public GameContentTest<::testing::TestWithParam<MapCase>> {
protected:
    static HeadlessMatch::Summary Play(std::uint64_t seed)
    {
        engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        HeadlessMatch::Options options;
        options.map = GetParam().map;
        options.level = 0;
        options.seed = seed;
        options.autoplay = true;
        options.maxSeconds = 300.0f;
        return HeadlessMatch::Run(options);
    }
};

TEST_P(SoloMatchScenario, ThePilotWinsLevelZeroMostOfTheTimeAndTheSameSeedPlaysTheSameMatch)
{
    std::uint64_t wins = 0;
    std::string played;
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        const HeadlessMatch::Summary match = Play(seed);
        played += match.ToText() + "\n";
        EXPECT_EQ(match.scene, GetParam().scene);
        EXPECT_LE(match.maxAlive, match.eachPerEnemy);
        if (match.result != "SUCCESS") continue;
        ++wins;
        EXPECT_EQ(match.enemiesCreated, match.enemiesCount);
        EXPECT_EQ(match.enemyDeaths, match.enemiesCount);
        EXPECT_GT(match.kills + match.headshots, 0);
    }
    EXPECT_GE(2 * wins, kSeeds) << played;

    const HeadlessMatch::Summary first = Play(1);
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
