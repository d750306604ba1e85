/*
 * Checks what AnalyticsReporter sends to the shared analytics service and what it logs at start. A
 * scripted service replaces the shared one, turns events into plain strings and answers the
 * dependency check with a chosen status. Both tests keep the service they replaced and put it back
 * at the end, since the shared one outlives a test.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Analytics.h"
#include "game/frontend/AnalyticsReporter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

class Scripted : public engine::Analytics {
public:
    // Keeps a reference to the caller's list, so the list has to be declared before the service is
    // installed and outlive it.
    Scripted(std::vector<std::string>& events, DependencyStatus status) : events_(events), status_(status) {}
    void LogEvent(std::string_view name, const Parameters& parameters) override
    {
        std::string line(name);
        // Parameters are appended in the order received, whatever type the value holds: "level_up"
        // grows to "level_up character=NormalMap4" and then gains " level=12".
        for (const auto& [key, value] : parameters)
            std::visit([&](const auto& v) { line = fmt::format("{} {}={}", line, key, v); }, value);
        events_.push_back(line);
    }
    DependencyStatus CheckAndFixDependencies() override { return status_; }

private:
    std::vector<std::string>& events_;
    DependencyStatus status_;
};

TEST(AnalyticsReporter, ReportsLevelsAsTheStandardLevelEventAndNamedEventsWithoutParameters)
{
    std::vector<std::string> events;
    auto previous = engine::Analytics::InstallShared(
        std::make_unique<Scripted>(events, engine::Analytics::DependencyStatus::Available));
    AnalyticsReporter::LogLevelRecorded("NormalMap4", 12);
    AnalyticsReporter::LogEvent("PassLevel_5");
    EXPECT_EQ(events, (std::vector<std::string>{"level_up character=NormalMap4 level=12", "PassLevel_5"}));
    engine::Analytics::InstallShared(std::move(previous));
}

TEST(AnalyticsReporter, AtStartAMissingDependencyIsLoggedWithItsStatus)
{
    for (const auto status : {engine::Analytics::DependencyStatus::Available,
                              engine::Analytics::DependencyStatus::UnavailableOther}) {
        std::vector<std::string> events;
        auto previous = engine::Analytics::InstallShared(std::make_unique<Scripted>(events, status));
        engine::LogCapture log;
        {
            // The runtime lives in this inner block, so the scene is gone before the log is read
            // and the previous service returns.
            engine::Runtime runtime;
            engine::GameObject::Create("Boot")->AddComponent<AnalyticsReporter>();
            runtime.Tick();
        }
        // One comparison covers both passes: the message must be absent for Available and present
        // for UnavailableOther.
        EXPECT_EQ(log.Contains("Could not resolve all crash reporting dependencies: UnavailableOther"),
                  status != engine::Analytics::DependencyStatus::Available);
        engine::Analytics::InstallShared(std::move(previous));
    }
}

} // namespace
} // namespace game
