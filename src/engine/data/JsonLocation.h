#pragma once

namespace engine {

// Where a JSON value starts in its file. Both are 1-based; the column counts characters (UTF-8
// code points), not bytes, so it matches what an editor shows for lines with non-ASCII text.
struct JsonLocation {
    int line = 0;
    int column = 0;

    friend bool operator==(const JsonLocation&, const JsonLocation&) = default;
};

} // namespace engine
