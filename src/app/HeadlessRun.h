#pragma once

#include "app/CommandLine.h"

#include <string>

namespace app {

// Runs one scene without a window on the fixed frame time and reports what happened.
class HeadlessRun {
public:
    // 0 when the scene ran; 2 when it could not be loaded (the reason goes to stderr).
    static int Run(const std::string& scene, float seconds);
    // One solo or battle match; 0 when it ran (won, lost or unfinished), 2 for arguments that name no
    // playable map or level, 3 when the map's scene cannot be run. Messages go to stderr.
    static int RunMatch(const CommandLine& options);
};

} // namespace app
