#pragma once

namespace engine {

// The size of the surface the game draws to, in pixels. The windowed program sets it from its
// window; headless runs keep the default phone-like 1280 x 720.
class Screen {
public:
    static int width();
    static int height();
    // Sizes below one pixel are raised to one, so that nothing divides by zero.
    static void SetSize(int width, int height);
    static float dpi();
};

} // namespace engine
