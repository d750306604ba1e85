/*
 * Plays whole battles headless on the game's battle scenes and checks their summaries. Both battle
 * forms are covered: team battles, which end by the clock, and free for all, which ends by the
 * kill limit. The tests also cover repeatability for one seed, the JSON members that other tools
 * read, and the answer to the revival offer. Each run is described by its options and judged by
 * the returned summary, while the fixture supplies a private copy of the content that a test may
 * edit.
 */
#include "scenario/BattleScenario.h"

#include "engine/data/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/archive/ArchiveData.h"
#include "game/match/GameConfig.h"
#include "game/match/GameConst.h"
#include "game/match/HeadlessMatch.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace game::testing {
namespace {

class BattleMatchScenario : public BattleScenario<> {
protected:
    // The seed is fixed, so two calls with the same arguments should play the same battle; the
    // repeatability test relies on this.
    static HeadlessMatch::Summary Play(const char* map, float maxSeconds, bool autoplay, int level = 0)
    {
        HeadlessMatch::Options options;
        options.map = map;
        options.level = level;
        options.seed = 3;
        options.autoplay = autoplay;
        options.maxSeconds = maxSeconds;
        return HeadlessMatch::Run(options);
    }

};

TEST_F(BattleMatchScenario, TheSummaryOfEitherFormHoldsEveryMemberOtherToolsRead)
{
    struct Case {
        const char* map;
        const char* scene;
        const char* mode;
        int fighters;
    };
    for (const Case& c : {Case{"level2", "Demo 10", "team", 8}, Case{"level6", "Demo 10", "ffa", 6}}) {
        // Five simulated seconds without the pilot are too short for a result. They make 300
        // frames, 60 to the second.
        const nlohmann::json summary = nlohmann::json::parse(Play(c.map, 5.0f, false, 25).ToJson());
        for (const char* member : {"mode", "map", "scene", "seed", "fighters", "scores", "kills", "headshots",
                                   "playerDeaths", "timeLeft", "result", "simSeconds", "wallSeconds", "frames"})
            EXPECT_TRUE(summary.contains(member)) << c.map << ": " << member;
        EXPECT_EQ(summary["mode"], c.mode);
        EXPECT_EQ(summary["map"], c.map);
        EXPECT_EQ(summary["scene"], c.scene);
        EXPECT_EQ(summary["seed"], 3);
        EXPECT_EQ(summary["fighters"], c.fighters);
        EXPECT_EQ(summary["result"], "UNFINISHED");
        EXPECT_EQ(summary["frames"], 300);
        // The clock starts in the first frame: the 299 frames after it are four whole seconds.
        EXPECT_EQ(summary["timeLeft"], 86);
        EXPECT_EQ(summary["playerDeaths"], 0);
        // The fighters are as strong as after 25 won battles, and the headless run stores nothing.
        EXPECT_EQ(summary["enemyHealthAdd"], 50.0);
        // The strength came from the level option of 25, which works out at 2 extra health per won
        // battle. The stored level must still be 0.
        EXPECT_EQ(ArchiveData::GetInstance().GetMapLevel(summary["mode"] == "team" ? "TeamMode" : "SoloMode"), 0);
        if (summary["mode"] == "team") {
            EXPECT_EQ(summary["scores"], (nlohmann::json{0, 0}));
        } else {
            // Free for all writes its scores as an object keyed by fighter, not as an array of two
            // sides. The assertion has to come first, because looking up "5" in an array would
            // throw.
            ASSERT_TRUE(summary["scores"].is_object());
            EXPECT_EQ(summary["scores"].size(), 6u);
            EXPECT_EQ(summary["scores"]["5"], 0);
        }
    }
}

TEST_F(BattleMatchScenario, ATeamBattleWithThePilotEndsByTheClockTheSameWayForTheSameSeed)
{
    const HeadlessMatch::Summary first = Play("level1", 200.0f, true);
    EXPECT_NE(first.result, "UNFINISHED") << first.ToText();
    EXPECT_EQ(first.timeLeft, 0);
    // The clock's 90 s, and the 5 s of the end banner before the results.
    EXPECT_NEAR(first.simSeconds, 95.0, 0.5);
    ASSERT_EQ(first.scores.size(), 2u);
    // A draw counts as a win for the player's side, which is the first score.
    EXPECT_EQ(first.result, first.scores[0] >= first.scores[1] ? "SUCCESS" : "FAILD");
    // The player's kills are part of its side's score; the rest belongs to the team-mates.
    EXPECT_LE(first.kills, first.scores[0]);

    // The second battle starts from an empty store, so nothing kept from the first can make it
    // differ.
    engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
    const HeadlessMatch::Summary again = Play("level1", 200.0f, true);
    EXPECT_EQ(again.frames, first.frames);
    EXPECT_EQ(again.scores, first.scores);
    EXPECT_EQ(again.kills, first.kills);
}

// Five bots and the pilot reach the kill limit in a few minutes; the clock ran out long before.
TEST_F(BattleMatchScenario, AFreeForAllEndsByTheKillLimitWithinMinutes)
{
    const HeadlessMatch::Summary summary = Play("level8", 600.0f, true);
    ASSERT_EQ(summary.mode, "ffa");
    ASSERT_NE(summary.result, "UNFINISHED") << summary.ToText();
    // The clock reads 0 although the battle went on: in this form running out of time does not end
    // it, the kill limit does.
    EXPECT_EQ(summary.timeLeft, 0);
    ASSERT_EQ(summary.scores.size(), 6u);
    const int leader = *std::max_element(summary.scores.begin(), summary.scores.end());
    EXPECT_EQ(leader, GameConfig::soloKillWins) << summary.ToText();
    // The player's score is the first. As the leader's is the highest of all six, success means
    // that the player reached the limit itself.
    EXPECT_EQ(summary.result, summary.scores[0] >= leader ? "SUCCESS" : "FAILD");
}

// The same battle is run twice with a deadly hazard at the player's spawn. With the offer refused
// there is exactly one death in 20 s; with it accepted the player comes back and dies at least
// three times. The upper bound of 1000 merely stands for no limit.
TEST_F(BattleMatchScenario, TheRevivalOfferIsAnsweredAsToldAndARefusalLeavesThePlayerOutForGood)
{
    // A hazard over the player's side of "Demo 3" kills the player wherever it comes back.
    const std::filesystem::path scene = content.folder() / "Scenes" / "Demo 3.json";
    // The scene edited here is the fixture's temporary copy, so the game's own content stays as it
    // is. The input stream is closed at the end of this statement, before the same file is written
    // again.
    nlohmann::json layout = nlohmann::json::parse(std::ifstream(scene));
    // The box is 40 m wide and 8 m deep around z = -27.5, so it covers z from -31.5 to -23.5.
    layout["objects"].push_back({{"name", "Hazard"},
                                 {"position", {0, 1, -27.5}},
                                 {"components",
                                  {{{"type", "BoxCollider"}, {"size", {40, 4, 8}}, {"isTrigger", true}},
                                   {{"type", "DamageZone"}, {"damage", 500}, {"delay", 0.5}}}}});
    std::ofstream(scene) << layout.dump();

    struct Case {
        bool revive;
        int fewestDeaths;
        int mostDeaths;
    };
    for (const Case& c : {Case{false, 1, 1}, Case{true, 3, 1000}}) {
        HeadlessMatch::Options options;
        options.map = "level4";
        options.revive = c.revive;
        options.maxSeconds = 20.0f;
        const HeadlessMatch::Summary summary = HeadlessMatch::Run(options);
        EXPECT_GE(summary.playerDeaths, c.fewestDeaths) << summary.ToText();
        EXPECT_LE(summary.playerDeaths, c.mostDeaths) << summary.ToText();
        // Nobody killed the player: the enemy side has not scored.
        EXPECT_EQ(summary.scores, (std::vector<int>{0, 0}));
        EXPECT_EQ(summary.result, "UNFINISHED");
    }
}

} // namespace
} // namespace game::testing
