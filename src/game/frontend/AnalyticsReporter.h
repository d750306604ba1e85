#pragma once

#include "engine/core/Behaviour.h"

#include <string_view>

namespace game {

// The game's analytics calls, and the crash-reporting starter of the boot scene: when it starts
// it has the facility check its dependencies once and logs when they are missing.
class AnalyticsReporter : public engine::Behaviour {
public:
    // The facility's standard level-up event for a map and a level.
    static void LogLevelRecorded(std::string_view map, int level);
    // An event with that name and no parameters.
    static void LogEvent(std::string_view eventName);

    void Start() override;
};

} // namespace game
