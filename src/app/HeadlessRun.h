#pragma once

#include <string>

namespace app {

// Runs one scene without a window on the fixed frame time and reports what happened.
class HeadlessRun {
public:
    // 0 when the scene ran; 2 when it could not be loaded (the reason goes to stderr).
    static int Run(const std::string& scene, float seconds);
};

} // namespace app
