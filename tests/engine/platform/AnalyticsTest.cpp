#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// Parsing throws on a blank or half-written line, so a damaged file fails the test instead of
// shortening the result.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file)
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

class JsonLinesAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The test's own name is in the path, so two tests of this fixture do not share a folder.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("fireline-analytics-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

TEST_F(JsonLinesAnalyticsTest, EveryEventIsAppendedAsOneLineWithItsParameters)
{
    const auto file = JsonLinesAnalytics::EventsFile(folder);
    // This temporary is gone by the end of the statement; the second logger must therefore append
    // to an existing file, not truncate it.
    JsonLinesAnalytics(file).LogEvent("PassLevel_5", {});
    JsonLinesAnalytics later(file);
    later.LogEvent(Analytics::kEventLevelUp, {{Analytics::kParameterCharacter, std::string("NormalMap3 \"east\"")},
                                              {Analytics::kParameterLevel, std::int64_t{7}},
                                              {"ratio", 0.5}});
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "PassLevel_5");
    EXPECT_TRUE(lines[0]["parameters"].empty());
    // 1.5e9 seconds after the Unix epoch falls in 2017, so zero or a time counted from program
    // start would fail.
    EXPECT_GT(lines[0]["time"].get<double>(), 1.5e9);
    EXPECT_EQ(lines[1]["name"], "level_up");
    EXPECT_EQ(lines[1]["parameters"],
              (nlohmann::json{{"character", "NormalMap3 \"east\""}, {"level", 7}, {"ratio", 0.5}}));
    EXPECT_EQ(later.CheckAndFixDependencies(), Analytics::DependencyStatus::Available);
}

TEST_F(JsonLinesAnalyticsTest, AFileThatCannotBeWrittenIsReportedOnceAndTheGameGoesOn)
{
    // A folder stands where the file should be.
    const auto file = folder / "analytics.jsonl";
    std::filesystem::create_directories(file);
    JsonLinesAnalytics analytics(file);
    EXPECT_EQ(analytics.CheckAndFixDependencies(), Analytics::DependencyStatus::UnavailableOther);
    // Capture begins after the availability check, so the single error expected below comes from
    // the two LogEvent calls.
    LogCapture log;
    analytics.LogEvent("a", {});
    analytics.LogEvent("b", {});
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(log.Contains("cannot append to"));
}

TEST(SharedAnalytics, DropsEventsUntilOneIsInstalledAndRestoresTheDefault)
{
    class Counted : public Analytics {
    public:
        explicit Counted(int& count) : count_(count) {}
        void LogEvent(std::string_view, const Parameters&) override { ++count_; }
        // Differs from the Available expected at the end, which shows that the default is
        // answering again.
        DependencyStatus CheckAndFixDependencies() override { return DependencyStatus::UnavailableOther; }

    private:
        int& count_;
    };
    int count = 0;
    auto previous = Analytics::InstallShared(std::make_unique<Counted>(count));
    Analytics::Shared().LogEvent("x", {});
    EXPECT_EQ(count, 1);
    Analytics::InstallShared(nullptr);
    Analytics::Shared().LogEvent("x", {});
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Analytics::Shared().CheckAndFixDependencies(), Analytics::DependencyStatus::Available);
    Analytics::InstallShared(std::move(previous));
}

} // namespace
} // namespace engine
