/*
 * Keeps the drawing surface's size and density usable by replacing values that are not positive.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(int width, int height)
{
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void Screen::SetDpi(float dotsPerInch) { dpi_ = dotsPerInch > 0.0f ? dotsPerInch : kDefaultDpi; }

} // namespace engine
