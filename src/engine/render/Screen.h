#pragma once

namespace engine {

// The size of the drawing surface in pixels and its density. Headless runs keep the default
// 1280 x 720 at 96 dots per inch; the windowed program sets the window's values as it changes.
class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    static constexpr float kDefaultDpi = 96.0f;

    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }

    // Sizes below one pixel are raised to one, so that aspect ratios stay finite.
    static void SetSize(int width, int height);
    // A density of zero or less means "unknown" and restores the default.
    static void SetDpi(float dotsPerInch);

private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
    static inline float dpi_ = kDefaultDpi;
};

} // namespace engine
