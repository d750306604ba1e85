/*
 * Passes the game's events on to the shared analytics facility. The logging calls are static and
 * need no component in the scene; only the dependency check in Start runs as part of one, and it
 * reports a problem without stopping anything.
 */
#include "game/frontend/AnalyticsReporter.h"

#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"

#include <string>

namespace game {

void AnalyticsReporter::LogLevelRecorded(std::string_view map, int level)
{
    // The map name travels under the character parameter, and the level is widened to a 64-bit
    // integer.
    engine::Analytics::Shared().LogEvent(engine::Analytics::kEventLevelUp,
                                         {{engine::Analytics::kParameterCharacter, std::string(map)},
                                          {engine::Analytics::kParameterLevel, std::int64_t{level}}});
}

void AnalyticsReporter::LogEvent(std::string_view eventName)
{
    engine::Analytics::Shared().LogEvent(eventName, {});
}

void AnalyticsReporter::Start()
{
    const auto status = engine::Analytics::Shared().CheckAndFixDependencies();
    if (status != engine::Analytics::DependencyStatus::Available)
        engine::Log::Error("Could not resolve all crash reporting dependencies: {}",
                           engine::Analytics::StatusName(status));
}

} // namespace game
