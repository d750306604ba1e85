/*
 * Plays a scene or a match in a window. Both entry points build a runtime, load into it and pass
 * it to Run, which wraps it in a desktop session and either plays until the player quits or draws
 * a set number of frames for a picture. The runtime belongs to the caller of Run and so outlives
 * the session.
 */
#include "app/WindowRun.h"

#include "app/SceneStart.h"
#include "device/DesktopSession.h"
#include "device/Screenshot.h"
#include "engine/core/Runtime.h"
#include "game/frontend/LoadingOnces.h"
#include "game/match/HeadlessMatch.h"
#include "game/match/MatchLoader.h"

#include <cstdio>
#include <stdexcept>

namespace app {

int WindowRun::RunScene(const std::string& scene, const Options& options)
{
    engine::Runtime runtime;
    if (!SceneStart::Load(scene)) return 2;
    return Run(runtime, options);
}

int WindowRun::RunMatch(const std::string& map, int level, bool autoplay, const Options& options)
{
    game::HeadlessMatch::Options match;
    match.map = map;
    match.level = level;
    // The same check as for a headless match, made before a runtime is built.
    if (const auto problem = game::HeadlessMatch::Validate(match)) {
        std::fprintf(stderr, "error: %s\n", problem->c_str());
        return 2;
    }
    engine::Runtime runtime;
    // Declared outside the try block, so what the loader returned stays alive until Run is done.
    game::MatchLoader::Loaded loaded;
    try {
        loaded = game::MatchLoader::Load(map, level, autoplay);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return 3;
    }
    return Run(runtime, options);
}

device::DesktopSession::PauseTexts WindowRun::PauseTextsIn(game::GameLanguage language)
{
    switch (language) {
    case game::GameLanguage::ChineseSimplified: return {"已暂停", "继续", "退出"};
    case game::GameLanguage::ChineseTraditional: return {"已暫停", "繼續", "退出"};
    case game::GameLanguage::Japanese: return {"一時停止中", "再開", "終了"};
    case game::GameLanguage::Portuguese: return {"Pausado", "Continuar", "Sair"};
    case game::GameLanguage::English: break;
    }
    // English breaks out to here, and so would a value outside the enumeration, so there are words
    // in every case.
    return {"Paused", "Resume", "Quit"};
}

int WindowRun::Run(engine::Runtime& runtime, const Options& options)
{
    device::DesktopSession::Options sessionOptions;
    // The boot object carries the language the player chose, once a match or the front end made it.
    sessionOptions.pauseTexts = [] {
        // Looked up anew at each call, because the boot object may appear only after the session
        // has started; until then the words are English.
        const game::LoadingOnces* boot = game::LoadingOnces::Instance();
        return PauseTextsIn(boot ? boot->currentGameLanguage : game::GameLanguage::English);
    };
    sessionOptions.window.fullscreen = options.fullscreen;
    sessionOptions.screenshotFolder = options.dataDirectory / "screenshots";
    // A picture on demand is made as fast as it can be drawn, silently.
    sessionOptions.window.vsync = !options.screenshot;
    sessionOptions.sound = !options.screenshot;
    try {
        device::DesktopSession session(runtime, sessionOptions);
        if (!options.screenshot) return session.RunUntilQuit();

        for (int frame = 1; frame <= options.frames; ++frame) {
            // Only the last frame is kept: with frames = 3 the flag is false, false, true.
            session.KeepFrames(frame == options.frames);
            if (!session.Frame(engine::Runtime::kHeadlessFrameTime)) break;
        }
        if (!device::Screenshot::WritePng(*options.screenshot, session.width(), session.height(), session.ReadLastFrame())) {
            std::fprintf(stderr, "error: the screenshot '%s' could not be written\n", options.screenshot->string().c_str());
            return 1;
        }
        return 0;
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return 1;
    }
}

} // namespace app
