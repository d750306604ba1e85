/*
 * Starts the program's one-match mode as a separate process and judges it by its exit status, its
 * two output streams and the files it leaves behind. SetUp points the child process at a content
 * folder through an environment variable, Run adds the headless and data folder options, and a
 * test then searches the error text or parses the JSON summary. Runs within one test share the
 * data folder, so a later process can read what an earlier one stored.
 */
#include "app/ProgramRun.h"
#include "scenario/MatchContent.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using app::testing::Result;
using app::testing::RunProgram;

// The program's one-match mode, run on the test yard standing in for the first solo map.
class HeadlessMatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder must exist before the first run: the shell opens stderr.txt in it ahead of
        // starting the program.
        std::filesystem::create_directories(scratch);
        content.StandIn("Demo 11", "SoloYard");
        setenv("FIRELINE_CONTENT", content.folder().c_str(), 1);
    }
    void TearDown() override
    {
        // Programs started by later tests in this process would otherwise inherit the folder.
        unsetenv("FIRELINE_CONTENT");
        std::filesystem::remove_all(scratch);
    }

    Result Run(const std::string& arguments) const
    {
        return RunProgram("--headless " + arguments + " --data-dir " + (scratch / "data").string(), scratch);
    }

    // The test's name in the path keeps tests apart when they run at the same time in separate
    // processes.
    std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                    ("fireline-match-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    game::testing::MatchContent content{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(HeadlessMatchTest, ArgumentsThatNameNoPlayableMatchAreRefusedWithAMessage)
{
    struct Case {
        const char* arguments;
        const char* message;
    };
    // 101 and 21 are the first levels past the two upper limits, 100 for level1 and 20 for
    // NormalMap0; -1 is the first below zero.
    for (const Case& c : {Case{"--map NormalMap9 --level 0", "unknown map 'NormalMap9'"},
                          Case{"--map level9 --level 0", "unknown map 'level9'"},
                          Case{"--map level1 --level 101", "level 101 is out of range: a battle is played at 0 to 100"},
                          Case{"--map level1 --level 0 --revive maybe", "--revive"},
                          Case{"--map NormalMap0 --level 21", "level 21 is out of range: a solo map has levels 0 to 20"},
                          Case{"--map NormalMap0 --level -1", "level -1 is out of range"},
                          Case{"--map NormalMap0 --level 0 --max-seconds 0", "--max-seconds must be above 0"},
                          Case{"--map NormalMap0", "--level"},
                          Case{"--map NormalMap0 --level two", "--level"}}) {
        const Result result = Run(c.arguments);
        EXPECT_NE(result.status, 0) << c.arguments;
        // A crash would give a non-zero status as well, so the message has to match too.
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.arguments << "\n" << result.err;
        EXPECT_EQ(result.out.find("{"), std::string::npos) << c.arguments;
    }
}

TEST_F(HeadlessMatchTest, AMapWhoseSceneIsMissingOrHasNoControllerCannotBePlayed)
{
    std::filesystem::remove(content.folder() / "Scenes" / "Demo 4.json");
    const Result missing = Run("--map NormalMap2 --level 0");
    EXPECT_EQ(missing.status, 3);
    EXPECT_NE(missing.err.find("the scene 'Demo 4' of map NormalMap2 is missing"), std::string::npos) << missing.err;

    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next run reads it.
    std::ofstream(content.folder() / "Scenes" / "Demo 4.json") << R"({ "objects": [ { "name": "Ground" } ] })";
    const Result bare = Run("--map NormalMap2 --level 0");
    EXPECT_EQ(bare.status, 3);
    EXPECT_NE(bare.err.find("the scene 'Demo 4' has no solo match controller"), std::string::npos) << bare.err;
}

TEST_F(HeadlessMatchTest, JsonPrintsTheSummaryLastWithEveryMember)
{
    const Result result = Run("--map NormalMap0 --level 3 --seed 5 --max-seconds 6 --json");
    // Stops here on failure, since substr below throws when the output holds no brace.
    ASSERT_EQ(result.status, 0) << result.err;
    // The last opening brace starts the summary only as long as no member is itself an object.
    const std::string lastLine = result.out.substr(result.out.rfind('{'));
    const nlohmann::json summary = nlohmann::json::parse(lastLine);
    // Kills, headshots and wallSeconds are checked for presence alone; wall time differs from run
    // to run.
    for (const char* member : {"map", "scene", "mode", "level", "seed", "zombieMode", "enemiesCount", "eachPerEnemy",
                               "enemyHealthAdd", "maxAlive", "enemiesCreated", "enemyDeaths", "kills", "headshots",
                               "result", "simSeconds", "wallSeconds", "frames"})
        EXPECT_TRUE(summary.contains(member)) << member;
    EXPECT_EQ(summary["map"], "NormalMap0");
    EXPECT_EQ(summary["scene"], "Demo 11");
    EXPECT_EQ(summary["mode"], "solo");
    EXPECT_EQ(summary["level"], 3);
    EXPECT_EQ(summary["seed"], 5);
    EXPECT_EQ(summary["zombieMode"], false);
    EXPECT_EQ(summary["enemiesCount"], 9);
    EXPECT_EQ(summary["eachPerEnemy"], 4);
    EXPECT_EQ(summary["enemyHealthAdd"], 30.0);
    // Standing idle, the player sees the first four come in and nobody die.
    EXPECT_EQ(summary["maxAlive"], 4);
    EXPECT_EQ(summary["enemiesCreated"], 4);
    EXPECT_EQ(summary["enemyDeaths"], 0);
    EXPECT_EQ(summary["result"], "UNFINISHED");
    // Six seconds at 60 frames a second: 6 * 60 = 360.
    EXPECT_EQ(summary["frames"], 360);
    EXPECT_NEAR(summary["simSeconds"].get<double>(), 6.0, 1e-3);
}

TEST_F(HeadlessMatchTest, AWonMatchStoresTheNextLevelAndReportsItsAnalytics)
{
    const Result result = Run("--map NormalMap0 --level 0 --autoplay --json");
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json summary = nlohmann::json::parse(result.out.substr(result.out.rfind('{')));
    EXPECT_EQ(summary["result"], "SUCCESS");

    const Result prefs = RunProgram("prefs --data-dir " + (scratch / "data").string(), scratch);
    // Level 0 was won, so 0 + 1 = 1 is stored. A second process reads it, which shows that it
    // outlived the match.
    EXPECT_EQ(nlohmann::json::parse(prefs.out)["NormalMap0"]["value"], 1);
    std::ifstream events(scratch / "data" / "analytics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(events, line));
    const nlohmann::json event = nlohmann::json::parse(line);
    EXPECT_EQ(event["name"], "level_up");
    // The event carries the level just won, 0, not the stored next one.
    EXPECT_EQ(event["parameters"], (nlohmann::json{{"character", "NormalMap0"}, {"level", 0}}));
}

} // namespace
