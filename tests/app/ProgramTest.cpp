/*
 * Checks the program from the outside: each test prepares files in a scratch folder, runs the
 * program there and compares its exit status and output. The data option keeps the stored
 * preferences inside that folder, so a test can plant a store, good or damaged, before the run and
 * look at what is left afterwards. The folder is made before each test and deleted after it, so
 * nothing carries over.
 */
#include "app/ProgramRun.h"
#include "engine/store/KeyValueStore.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace {

using app::testing::Result;
using app::testing::RunProgram;

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(scratch); }
    void TearDown() override { std::filesystem::remove_all(scratch); }

    std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                    ("fireline-program-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::string dataDir() const { return "--data-dir " + (scratch / "data").string(); }
};

TEST_F(ProgramTest, RunsASceneHeadlessAndReportsIt)
{
    const Result result = RunProgram("--headless --scene Sandbox --seconds 2 " + dataDir(), scratch);
    EXPECT_EQ(result.status, 0) << result.err;
    // Two seconds at 60 frames a second make 120 frames.
    EXPECT_NE(result.out.find("Ran scene 'Sandbox' for 2.00 simulated seconds in 120 frames"), std::string::npos)
        << result.out;
}

TEST_F(ProgramTest, ABrokenSceneIsReportedWithItsPlaceAndFailsTheRun)
{
    const auto content = scratch / "content";
    std::filesystem::create_directories(content / "Scenes");
    std::ofstream(content / "Scenes" / "Broken.json") << "{\"objects\": [\n  {\"name\": \"A\", \"layer\": \"high\"}\n]}";
    setenv("FIRELINE_CONTENT", content.c_str(), 1);
    const Result broken = RunProgram("--headless --scene Broken " + dataDir(), scratch);
    // TearDown does not unset this, so it goes here, before a later test starts the program.
    unsetenv("FIRELINE_CONTENT");
    EXPECT_EQ(broken.status, 2);
    // The object stands on the file's second line, where 25 characters come before the opening
    // quote of "high", hence 2:26.
    EXPECT_NE(broken.err.find("Scenes/Broken.json:2:26: object 'A': expected a whole number, found a string"),
              std::string::npos)
        << broken.err;
}

TEST_F(ProgramTest, PrefsPrintsEveryKeyWithItsTypeAndValue)
{
    {
        // The inner block lets go of the store before the program opens the same file.
        auto store = engine::KeyValueStore::Open(scratch / "data" / "prefs.sqlite");
        store->SetInt("PlayerMoney", 420);
        // 0.75 is exact in binary, so the float equals the parsed number without a tolerance.
        store->SetFloat("Sensivity", 0.75f);
        store->SetString("SelfName", "Player1234");
    }
    const Result result = RunProgram("prefs " + dataDir(), scratch);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(nlohmann::json::parse(result.out), nlohmann::json::parse(R"({
        "PlayerMoney": {"type": "int", "value": 420},
        "SelfName": {"type": "string", "value": "Player1234"},
        "Sensivity": {"type": "float", "value": 0.75}})"));
}

TEST_F(ProgramTest, AnUnreadableStoreIsMovedAsideAndTheProgramStartsEmpty)
{
    const auto data = scratch / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "prefs.sqlite") << "these bytes are not a database";

    const Result result = RunProgram("prefs " + dataDir(), scratch);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(nlohmann::json::parse(result.out), nlohmann::json::object());
    EXPECT_NE(result.err.find((data / "prefs.sqlite").string()), std::string::npos) << result.err;
    int asideFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data))
        if (entry.path().filename().string().starts_with("prefs.sqlite.unreadable-")) {
            // Counted so that a store that was lost, or set aside twice, fails the test; the text
            // check shows its bytes were kept.
            ++asideFiles;
            std::ifstream aside(entry.path());
            // Without the extra parentheses around the first iterator this line would declare a
            // function.
            std::string text((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, "these bytes are not a database");
        }
    EXPECT_EQ(asideFiles, 1);
}

TEST_F(ProgramTest, HelpAndVersionAnswerAndBadOptionsFail)
{
    EXPECT_EQ(RunProgram("--help", scratch).status, 0);
    // Only the program's name and a space are matched, so a new version number does not break the
    // test.
    EXPECT_NE(RunProgram("--version", scratch).out.find("fireline "), std::string::npos);
    EXPECT_NE(RunProgram("--seconds -3 " + dataDir(), scratch).status, 0);
    EXPECT_NE(RunProgram("--no-such-option", scratch).status, 0);
}

} // namespace
