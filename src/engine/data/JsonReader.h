#pragma once

#include "engine/data/JsonValue.h"

#include <string_view>

namespace engine {

// Reads content files (scenes, templates) into JsonValue trees that remember where every value
// starts, so that loaders can point authors at the exact line of a mistake.
//
// Strict: only what RFC 8259 allows (no comments, trailing commas, NaN, single quotes), UTF-8
// only, no duplicate keys. A leading byte order mark is skipped because some editors write one.
class JsonReader {
public:
    // Deepest nesting of arrays and objects accepted; keeps hostile files from exhausting the stack.
    static constexpr int MaxDepth = 256;

    // Throws JsonError naming sourceName, line and column on any malformed input.
    static JsonValue Parse(std::string_view text, std::string_view sourceName);
};

} // namespace engine
