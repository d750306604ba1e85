/*
 * Events reach whichever facility sits in one process-wide slot: a default that drops them, or a
 * writer that appends each as a JSON line. The writer opens its file anew for each event but
 * doesn't create the folder; CheckAndFixDependencies does that, so call it before the first event
 * when the folder may be missing.
 */
#include "engine/platform/Analytics.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>

namespace engine {

namespace {

// Events go nowhere until a facility is installed (tools and tests that do not look at them).
class DroppedAnalytics : public Analytics {
public:
    void LogEvent(std::string_view, const Parameters&) override {}
    DependencyStatus CheckAndFixDependencies() override { return DependencyStatus::Available; }
};

// Built on first use, so it works even during static initialisation. The slot is never null, which
// Shared() relies on.
std::unique_ptr<Analytics>& SharedSlot()
{
    static std::unique_ptr<Analytics> slot = std::make_unique<DroppedAnalytics>();
    return slot;
}

} // namespace

Analytics& Analytics::Shared() { return *SharedSlot(); }

std::unique_ptr<Analytics> Analytics::InstallShared(std::unique_ptr<Analytics> analytics)
{
    if (!analytics) analytics = std::make_unique<DroppedAnalytics>();
    // After the swap the parameter holds the previous facility, which the caller now owns.
    // References taken earlier from Shared() point at that object and die with it.
    SharedSlot().swap(analytics);
    return analytics;
}

const char* Analytics::StatusName(DependencyStatus status)
{
    return status == DependencyStatus::Available ? "Available" : "UnavailableOther";
}

std::filesystem::path JsonLinesAnalytics::EventsFile(const std::filesystem::path& dataDirectory)
{
    return dataDirectory / "analytics.jsonl";
}

void JsonLinesAnalytics::LogEvent(std::string_view name, const Parameters& parameters)
{
    nlohmann::ordered_json line;
    line["time"] = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    line["name"] = name;
    // Starts as an object so that an event without parameters writes {} and not null. A repeated
    // key keeps its last value.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) std::visit([&](const auto& v) { values[key] = v; }, value);
    line["parameters"] = std::move(values);

    std::ofstream out(file_, std::ios::app);
    // Indent -1 keeps the record on one line, and `replace` substitutes invalid UTF-8 where dump
    // would otherwise throw.
    if (out) out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    if (out) return;
    // One line in the log is enough; a full disk would otherwise repeat it at every event.
    if (!reportedFailure_) Log::Error("Analytics: cannot append to {}; events are not recorded", file_.string());
    reportedFailure_ = true;
}

Analytics::DependencyStatus JsonLinesAnalytics::CheckAndFixDependencies()
{
    // The error is dropped because the open below gives the verdict; a bare file name has no
    // parent folder to create, yet can still open.
    std::error_code ignored;
    std::filesystem::create_directories(file_.parent_path(), ignored);
    std::ofstream out(file_, std::ios::app);
    return out ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
}

} // namespace engine
