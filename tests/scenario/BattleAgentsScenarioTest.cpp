// Whole team battles in which the computer fighters fight each other. They need the soldier
// agents that see, chase and shoot, and their side templates in the battle scenes' lists
// (TEAM_GOOD_TEMPLATES and TEAM_BAD_TEMPLATES in tools/mapgen/battlemaps.py, then regenerate).
#include "scenario/BattleScenario.h"

#include "engine/data/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/match/GameConfig.h"
#include "game/match/GameConst.h"
#include "game/match/HeadlessMatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace game::testing {
namespace {

struct TeamMap {
    const char* map;
    const char* scene;
};

void PrintTo(const TeamMap& map, std::ostream* out) { *out << map.map << " (" << map.scene << ")"; }

const TeamMap kTeamMaps[] = {
    {"level1", "Demo 1"},
    {"level2", "Demo 10"},
    {"level3", "Demo 2"},
    {"level4", "Demo 3"},
};

class BattleAgentsScenario : public BattleScenario<::testing::TestWithParam<TeamMap>> {};

// The pilot plays and takes every revival; the fighters of both sides kill each other, and the
// player too, and the clock ends the battle. One battle in a dozen or so ends without a kill by
// the enemy side, as real ones can, so that side's kills count over two battles.
TEST_P(BattleAgentsScenario, TheBotsKillEachOtherAndTheClockEndsTheBattle)
{
    int enemySideKills = 0;
    std::string battles;
    for (const unsigned seed : {7u, 8u}) {
        HeadlessMatch::Options options;
        options.map = GetParam().map;
        options.seed = seed;
        options.autoplay = true;
        options.revive = true;
        options.maxSeconds = 200.0f;
        const HeadlessMatch::Summary summary = HeadlessMatch::Run(options);

        EXPECT_EQ(summary.scene, GetParam().scene);
        EXPECT_EQ(summary.mode, "team");
        ASSERT_EQ(summary.scores.size(), 2u);
        EXPECT_EQ(summary.timeLeft, 0);
        EXPECT_EQ(summary.result, summary.scores[0] >= summary.scores[1] ? "SUCCESS" : "FAILD") << summary.ToText();
        // The bots fight each other, not only the player: the kills of the player's team-mates and
        // the enemy side's kills of anyone but the player add up to at least one.
        const int teamMatesKills = summary.scores[0] - summary.kills;
        const int enemyKillsOfBots = summary.scores[1] - summary.playerDeaths;
        EXPECT_GT(teamMatesKills + enemyKillsOfBots, 0) << summary.ToText();
        enemySideKills += summary.scores[1];
        battles += "\n" + summary.ToText();
    }
    EXPECT_GT(enemySideKills, 0) << "the enemy side fights back:" << battles;
}

INSTANTIATE_TEST_SUITE_P(Maps, BattleAgentsScenario, ::testing::ValuesIn(kTeamMaps));

} // namespace
} // namespace game::testing
