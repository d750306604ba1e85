#pragma once

#include <string>

namespace app {

// Loads a scene into the current runtime for the program's runs, headless or in a window.
class SceneStart {
public:
    // False when the scene cannot be loaded; the reason (file, line, object, field) is on stderr.
    static bool Load(const std::string& scene);
};

} // namespace app
