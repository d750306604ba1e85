/*
 * Parses the command line, applies the process-wide settings and hands over to the preference
 * dump, a windowed run or a headless run, whose exit code becomes the program's. The order
 * matters: seed, language and data folder are set before a scene is loaded, and the content root
 * and the components are in place before either kind of run. The dump leaves earlier, since it
 * reads only the store.
 */
#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "app/PrefsDump.h"
#include "app/WindowRun.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Resources.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/match/HeadlessMatch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

// The content folder: $FIRELINE_CONTENT, else beside the program or one folder up (a build tree),
// else where the sources were.
std::filesystem::path LocateContent()
{
    // A variable that is set but empty counts as unset.
    if (const char* configured = std::getenv("FIRELINE_CONTENT"); configured && *configured) return configured;
    std::error_code error;
    // On Linux this link names the running executable: /opt/game/bin/app is searched for as
    // /opt/game/bin/content, then /opt/game/content. Where the link can't be read, the search is
    // skipped.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // The Scenes subfolder marks the right folder, so an unrelated one named content is passed
        // over.
        for (const auto& candidate : {program.parent_path() / "content", program.parent_path().parent_path() / "content"})
            if (std::filesystem::is_directory(candidate / "Scenes", error)) return candidate;
    }
    return FIRELINE_CONTENT_DIR;
}

// The installation's data folder: the saved progress, and the navigation meshes built so far.
bool OpenDataFolder(const app::CommandLine& options)
{
    // An exception from any of these steps becomes a message and false, which main turns into exit
    // code 1.
    try {
        const auto folder = engine::DataDirectory::Resolve(options.dataDir);
        engine::KeyValueStore::InstallShared(engine::KeyValueStore::Open(engine::DataDirectory::StoreFile(folder)));
        engine::NavMeshCache::SetFolder(folder / "navcache");
        engine::Analytics::InstallShared(
            std::make_unique<engine::JsonLinesAnalytics>(engine::JsonLinesAnalytics::EventsFile(folder)));
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return false;
    }
}

} // namespace

int main(int argc, char** argv)
{
    app::CommandLine options;
    if (const auto exitCode = app::CommandLine::Parse(argc, argv, options)) return *exitCode;

    if (options.seed) engine::Random::InitState(*options.seed);
    if (options.language) engine::DeviceLanguage::SetOverride(*options.language);
    if (!OpenDataFolder(options)) return 1;

    if (options.mode == app::CommandLine::Mode::Prefs) {
        std::cout << app::PrefsDump::ToJson(engine::KeyValueStore::Shared()) << '\n';
        return 0;
    }

    engine::Resources::SetRoot(LocateContent());
    game::RegisterGameComponents();
    if (options.windowed) {
        app::WindowRun::Options window;
        window.fullscreen = options.fullscreen;
        // Resolved from the same option as in OpenDataFolder, so that screenshots go under the
        // same folder as the navigation meshes.
        window.dataDirectory = engine::DataDirectory::Resolve(options.dataDir);
        window.screenshot = options.screenshot;
        window.frames = options.frames;
        if (options.mode == app::CommandLine::Mode::Match)
            return app::WindowRun::RunMatch(options.map, options.level, options.autoplay, window);
        return app::WindowRun::RunScene(options.scene, window);
    }
    if (options.mode == app::CommandLine::Mode::Match) return app::HeadlessRun::RunMatch(options);
    return app::HeadlessRun::Run(options.scene, options.seconds);
}
