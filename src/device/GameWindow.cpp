/*
 * Opens an SDL window with an OpenGL context, reports its size, presents it and reads its picture
 * back. The constructor goes through hints, SDL start, context attributes, window, context and
 * swap interval in that order, as each step relies on the ones before. When the window or the
 * context fails it undoes the earlier steps itself, because a destructor does not run for an
 * object whose constructor threw. The sizes are asked of SDL on each call, so they follow a
 * resize.
 */
#include "device/GameWindow.h"

#include "device/GlApi.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <stdexcept>

namespace device {

namespace {

// SDL reads these attributes when it makes the window and the context, so they are set after
// SDL_Init and before SDL_CreateWindow.
void RequestContext()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kUsesGles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kUsesGles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

} // namespace

GameWindow::GameWindow(const Options& options)
{
    // Touches and the mouse are told apart by the input layer, which needs both as they are.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
        throw std::runtime_error(fmt::format("the window system could not start: {}", SDL_GetError()));

    RequestContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        // Copied first, since the cleanup calls may overwrite SDL's error text.
        const std::string reason = SDL_GetError();
        SDL_Quit();
        throw std::runtime_error(fmt::format("the window could not be opened: {}", reason));
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw std::runtime_error(fmt::format("no OpenGL {} context: {}", kUsesGles ? "ES 3.0" : "3.3 core", reason));
    }
    // The swap interval and the glGetString calls below act on the current context.
    SDL_GL_MakeCurrent(window_, context_);
    // Adaptive sync where the driver has it, plain sync otherwise, and none when asked.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    engine::Log::Info("Window {}x{} on '{}': {} ({})", drawableWidth(), drawableHeight(), SDL_GetCurrentVideoDriver(),
                      reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

GameWindow::~GameWindow()
{
    // Reverse order of creation: the context belongs to the window, and both need SDL still
    // running.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

int GameWindow::drawableWidth() const
{
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return width;
}

int GameWindow::drawableHeight() const
{
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return height;
}

float GameWindow::pixelScale() const
{
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    // A window 1280 units wide with a drawable of 2560 pixels gives 2.0. A width of zero gives 1
    // instead of a division by zero.
    return width > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(width) : 1.0f;
}

void GameWindow::ToggleFullscreen()
{
    // The state is read from SDL and not remembered here, so the toggle starts from what the
    // window really is.
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GameWindow::Present() { SDL_GL_SwapWindow(window_); }

std::vector<std::uint8_t> GameWindow::ReadPixels() const
{
    const int width = drawableWidth(), height = drawableHeight();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Rows come without padding, so row y starts at y * width * 4, which the flip below counts on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads rows from the bottom; pictures are stored from the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> line(row);
    // Rows are swapped in pairs from the outside in. With 5 rows, 0 trades with 4 and 1 with 3,
    // and the middle row 2 stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* bottom = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::copy(top, top + row, line.data());
        std::copy(bottom, bottom + row, top);
        std::copy(line.data(), line.data() + row, bottom);
    }
    // The window's alpha is whatever the blending left; a picture of it is opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

} // namespace device
