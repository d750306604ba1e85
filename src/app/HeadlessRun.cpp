/*
 * Plays a scene or a match with no window and turns the outcome into text and an exit code. Run
 * steps a runtime of its own through the requested time and prints counts and speed. RunMatch
 * copies the parsed options, has them validated and only then plays; its summary goes to stdout
 * and its errors to stderr, so the two never mix.
 */
#include "app/HeadlessRun.h"

#include "app/SceneStart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/match/HeadlessMatch.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>

namespace app {

int HeadlessRun::Run(const std::string& scene, float seconds)
{
    // Must exist before the scene is loaded into it, and lives until the report below has read the
    // time and the objects.
    engine::Runtime runtime;
    if (!SceneStart::Load(scene)) return 2;
    const auto started = std::chrono::steady_clock::now();
    runtime.RunFor(seconds);
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // 10 simulated seconds in 0.5 wall seconds give 20; a wall time of zero gives 0 instead of a
    // division by zero.
    const double speed = wallSeconds > 0.0 ? seconds / wallSeconds : 0.0;
    std::fputs(fmt::format("Ran scene '{}' for {:.2f} simulated seconds in {} frames; {} objects active at the end "
                           "({:.0f} simulated seconds per second)\n",
                           scene, engine::Time::time(), engine::Time::frameCount(),
                           engine::GameObject::AllObjects().size(), speed)
                   .c_str(),
               stdout);
    return 0;
}

int HeadlessRun::RunMatch(const CommandLine& options)
{
    game::HeadlessMatch::Options match;
    match.map = options.map;
    match.level = options.level;
    match.seed = options.seed.value_or(game::HeadlessMatch::kDefaultSeed);
    match.autoplay = options.autoplay;
    match.maxSeconds = options.maxSeconds;
    match.revive = options.revive;
    if (const auto problem = game::HeadlessMatch::Validate(match)) {
        std::fprintf(stderr, "error: %s\n", problem->c_str());
        return 2;
    }
    game::HeadlessMatch::Summary summary;
    try {
        summary = game::HeadlessMatch::Run(match);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return 3;
    }
    std::fputs(((options.json ? summary.ToJson() : summary.ToText()) + "\n").c_str(), stdout);
    return 0;
}

} // namespace app
