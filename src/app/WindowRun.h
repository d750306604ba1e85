#pragma once

#include "device/DesktopSession.h"
#include "game/frontend/GameLanguage.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class Runtime;
}

namespace app {

// Runs the game in a window.
class WindowRun {
public:
    struct Options {
        bool fullscreen = false;
        // Folder of the F12 screenshots.
        std::filesystem::path dataDirectory = ".";
        // With a file: draw `frames` frames on the fixed frame time, write the last one there and end.
        std::optional<std::filesystem::path> screenshot;
        int frames = 1;
    };

    // Loads the scene by name into a new runtime and runs it; 2 when it cannot be loaded.
    static int RunScene(const std::string& scene, const Options& options);
    // Starts one match of `map` at `level` the way the front end does and plays it in the window,
    // by the player or, with `autoplay`, by the built-in pilot; 2 for a map or level that does not
    // exist, 3 when the map's scene cannot be played.
    static int RunMatch(const std::string& map, int level, bool autoplay, const Options& options);
    // Runs an already loaded runtime in a window until the player quits (or the screenshot is
    // taken). 1 when no window can be opened, with the reason on stderr.
    static int Run(engine::Runtime& runtime, const Options& options);

    // The pause overlay's words in one of the game's languages.
    static device::DesktopSession::PauseTexts PauseTextsIn(game::GameLanguage language);
};

} // namespace app
