#pragma once

#include "engine/core/Vector.h"

#include <string>

namespace engine {

// A stretch of a text drawn in one colour.
struct TextRun {
    std::string text;
    Color color;

    bool operator==(const TextRun&) const = default;
};

} // namespace engine
