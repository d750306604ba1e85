#pragma once

#include "engine/core/Vector.h"

#include <algorithm>

namespace engine {

// An axis-aligned rectangle: its lower-left corner and its size (y up).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static Rect MinMax(float xMin, float yMin, float xMax, float yMax)
    {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Edges count as inside, so that neighbouring elements leave no gap between them.
    bool Contains(const glm::vec2& point) const
    {
        return point.x >= xMin() && point.x <= xMax() && point.y >= yMin() && point.y <= yMax();
    }

    bool operator==(const Rect&) const = default;
};

} // namespace engine
