#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

// What the command line asked for.
struct CommandLine {
    // A scene run (headless or in a window), one match (headless or in a window), or the prefs dump.
    enum class Mode { Scene, Match, Prefs };
    static constexpr const char* kDefaultMap = "NormalMap0";

    Mode mode = Mode::Scene;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::string> language;
    std::optional<std::uint64_t> seed;
    bool headless = false;
    std::string scene = "Sandbox";
    float seconds = 10.0f;
    // Without `--headless` the scene or the match is played in a window.
    bool windowed = false;
    bool fullscreen = false;
    std::optional<std::filesystem::path> screenshot;
    int frames = 1;

    // One match (--map): the map, its level, the pilot, the time limit, the answer to a revival
    // offer and the summary form.
    std::string map;
    int level = 0;
    bool autoplay = false;
    float maxSeconds = 900.0f;
    bool revive = false;
    bool json = false;

    // Parses argv; prints help, the version or a usage error itself and then returns the exit
    // code to end with, or nothing when the program should go on.
    static std::optional<int> Parse(int argc, char** argv, CommandLine& out);
};

} // namespace app
