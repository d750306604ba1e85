#pragma once

#include "device/DesktopInput.h"
#include "device/FontAtlas.h"
#include "device/GameWindow.h"
#include "device/InterfaceRenderer.h"
#include "device/SceneRenderer.h"
#include "device/TextureCache.h"
#include "device/TouchControls.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Runtime;
}

namespace device {

class RenderHook;

// The game in a window: drives an already loaded runtime frame by frame, with the scene drawn by
// OpenGL, the interface and on-screen controls through Dear ImGui, the sound on the SDL audio
// device, and SDL's input fed into the engine's input model. Esc pauses (the engine is not
// ticked) under a small resume / quit overlay; F12 saves a screenshot. The on-screen controls
// show except while the mouse is captured for desktop play.
class DesktopSession {
public:
    // The pause overlay's words, in the player's language.
    struct PauseTexts {
        std::string title = "Paused";
        std::string resume = "Resume";
        std::string quit = "Quit";
    };

    struct Options {
        GameWindow::Options window;
        // Asked each time the overlay is drawn, so that it follows a change of language.
        std::function<PauseTexts()> pauseTexts = [] { return PauseTexts(); };
        // Where F12 puts its pictures.
        std::filesystem::path screenshotFolder = ".";
        // Open the sound card; without one, or when this is off, the audio clock follows the frames.
        bool sound = true;
    };

    // Opens the window and installs the backends on `runtime`; throws std::runtime_error when the
    // window or its OpenGL context cannot be made.
    DesktopSession(engine::Runtime& runtime, const Options& options);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // One frame: events, then the engine's frame of `frameSeconds` (which draws), then presenting.
    // False once the player asked to quit.
    bool Frame(float frameSeconds);
    // Runs frames until the player quits, paced by engine::Application::targetFrameRate (or the
    // display's refresh when that is -1). Returns the process exit code.
    int RunUntilQuit();

    bool paused() const { return paused_; }
    void SetPaused(bool paused);
    // The picture of the last frame drawn, RGBA8 rows from the top, and its size.
    std::vector<std::uint8_t> ReadLastFrame() const { return lastFrame_; }
    int width() const { return window_.drawableWidth(); }
    int height() const { return window_.drawableHeight(); }
    // Keeps each frame's picture for ReadLastFrame (costs a read-back per frame).
    void KeepFrames(bool keep) { keepFrames_ = keep; }

    const SceneRenderer::Stats& renderStats() const { return scene_->stats(); }
    GameWindow& window() { return window_; }

private:
    friend class RenderHook;
    // Draws the scene and everything over it into the back buffer.
    void Draw();
    void DrawPauseOverlay();
    void FollowWindowSize();
    void InstallSound(bool wanted);

    engine::Runtime& runtime_;
    Options options_;
    GameWindow window_;
    TextureCache textures_;
    std::unique_ptr<FontAtlas> fonts_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<InterfaceRenderer> interface_;
    TouchControls controls_;
    std::unique_ptr<DesktopInput> input_;
    RenderHook* hook_ = nullptr;
    bool paused_ = false;
    bool quit_ = false;
    bool keepFrames_ = false;
    bool soundInstalled_ = false;
    std::vector<std::uint8_t> lastFrame_;
};

} // namespace device
