#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace device {

// The game's SDL window and its OpenGL context (3.3 core, or ES 3.0 in a FIRELINE_GLES build).
// Creating it initialises SDL's video, audio and game-controller parts; a failure throws
// std::runtime_error with SDL's reason.
class GameWindow {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    struct Options {
        std::string title = "Fireline";
        int width = kDefaultWidth;
        int height = kDefaultHeight;
        bool fullscreen = false;
        // Wait for the display's refresh when presenting.
        bool vsync = true;
    };

    explicit GameWindow(const Options& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* window() const { return window_; }
    // The drawable's size in pixels (larger than the window's on a high-density display).
    int drawableWidth() const;
    int drawableHeight() const;
    // Pixels of drawable per unit of window coordinates (mouse positions come in the latter).
    float pixelScale() const;
    void ToggleFullscreen();
    void Present();

    // The frame drawn so far, RGBA8 rows from the top; read before Present.
    std::vector<std::uint8_t> ReadPixels() const;

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

} // namespace device
