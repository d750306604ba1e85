/*
 * Turns the program's arguments into a CommandLine and decides which mode it runs in. Most options
 * write straight into the result, while a few go through local variables and are copied over after
 * parsing. The defaults for a plain windowed start and the mode come last, because they depend on
 * which options were actually given.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

namespace app {

// Returns nothing when the program should go on, or an exit code when it should end at once. The
// second case covers help and version requests as well as bad arguments, since CLI11 reports all
// of these by throwing a ParseError; exit prints the fitting text and gives the code. The fields
// of out are not to be relied on then, as the steps after parsing have not run.
std::optional<int> CommandLine::Parse(int argc, char** argv, CommandLine& out)
{
    CLI::App app{"Fireline: a first-person shooter of solo waves, team battles and free-for-all.\n"
                 "Without options it opens the first solo map in a window."};
    app.set_version_flag("--version", std::string("fireline ") + FIRELINE_VERSION);

    // These are held apart from the result so that an option left out, or given as empty text,
    // leaves the matching field of out untouched.
    std::string dataDir;
    std::string language;
    std::uint64_t seed = 0;
    app.add_option("--data-dir", dataDir, "Folder of the saved progress (default $XDG_DATA_HOME/fireline)");
    app.add_option("--lang", language, "Language to use instead of the device's (en, zh-cn, zh-tw, ja, pt)");
    app.add_option("--seed", seed, "Seed of the random source, for repeatable runs");
    app.add_flag("--headless", out.headless, "Run without a window, on a fixed frame time");
    app.add_option("--scene", out.scene, "Scene to run, from content/Scenes")->capture_default_str();
    app.add_option("--seconds", out.seconds, "Simulated seconds to run the scene for")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    CLI::Option* map = app.add_option("--map", out.map,
                                      "Map to play one match of: a solo map NormalMap0 to NormalMap7, or a battle map "
                                      "level1 to level8 (team battles level1 to level4, free-for-all level5 to level8)");
    CLI::Option* level = app.add_option("--level", out.level,
                                        "Level of the solo map, 0 to 20; on a battle map, the battles won the match is "
                                        "played at, 0 to 100");
    app.add_flag("--autoplay", out.autoplay, "Let the built-in pilot play the player through the touch controls");
    app.add_option("--max-seconds", out.maxSeconds, "Simulated seconds after which the match counts as unfinished")
        ->capture_default_str();
    std::string revive = "no";
    app.add_option("--revive", revive, "Answer to the revival offer after the player's death")
        ->check(CLI::IsMember({"yes", "no"}))
        ->capture_default_str();
    app.add_flag("--json", out.json, "Print the match summary as one JSON object, last");
    // The two options require each other, so a map without a level is rejected, and so is a level
    // without a map.
    map->needs(level);
    level->needs(map);

    std::string screenshot;
    app.add_flag("--fullscreen", out.fullscreen, "Open the window full screen");
    app.add_option("--screenshot", screenshot, "Draw --frames frames in a window, save the last as this PNG and end");
    app.add_option("--frames", out.frames, "Frames to draw before --screenshot saves")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);

    CLI::App* prefs = app.add_subcommand("prefs", "Print every stored key with its type and value as JSON");
    // This shares its variable with the main option, so the folder may be given before or after
    // the word prefs.
    prefs->add_option("--data-dir", dataDir, "Folder of the saved progress");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }
    if (!dataDir.empty()) out.dataDir = std::filesystem::path(dataDir);
    if (!language.empty()) out.language = language;
    // The seed is judged by whether the option was given and not by its value, because 0 is a
    // valid seed.
    if (app.count("--seed") > 0) out.seed = seed;
    out.revive = revive == "yes";
    if (!screenshot.empty()) out.screenshot = std::filesystem::path(screenshot);
    out.windowed = !out.headless;
    // Until the lobby is there to choose one, a window with no scene named plays the first solo map.
    if (out.windowed && map->count() == 0 && app.count("--scene") == 0) {
        out.map = kDefaultMap;
        out.level = 0;
    }
    // Filling in the default map above does not change the option's count, so that case has to be
    // tested again here. No options at all give a match, --headless alone gives a scene, and --map
    // together with --scene gives a match.
    const bool match = map->count() > 0 || (out.windowed && app.count("--scene") == 0);
    // The subcommand is tested first, since prefs without other options also meets the condition
    // for a match.
    out.mode = prefs->parsed() ? Mode::Prefs : (match ? Mode::Match : Mode::Scene);
    return std::nullopt;
}

} // namespace app
