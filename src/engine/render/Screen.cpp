/*
 * Keeps one process-wide surface size, which SetSize replaces and the getters read back.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {
int screenWidth = 1280;
int screenHeight = 720;
} // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }

void Screen::SetSize(int width, int height)
{
    // Each side is clamped alone: (0, 600) becomes 1 x 600.
    screenWidth = std::max(width, 1);
    screenHeight = std::max(height, 1);
}

// A constant, unaffected by SetSize.
float Screen::dpi() { return 160.0f; }

} // namespace engine
