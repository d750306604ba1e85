#pragma once

#include "engine/data/JsonLocation.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A problem in a content file, pinned to a place in it. what() reads
// "<source>:<line>:<column>: <reason>", the form editors and terminals turn into a link.
// Thrown by JsonReader for malformed text and by content loaders for well-formed JSON that
// says the wrong thing (unknown field, wrong type).
class JsonError : public std::runtime_error {
public:
    JsonError(std::string_view source, JsonLocation location, std::string_view reason);

    const std::string& source() const { return source_; }
    int line() const { return location_.line; }
    int column() const { return location_.column; }
    JsonLocation location() const { return location_; }
    // The message without the location prefix.
    const std::string& reason() const { return reason_; }

private:
    std::string source_;
    JsonLocation location_;
    std::string reason_;
};

} // namespace engine
