/*
 * Builds the what() text once in the base class and keeps its parts separately for the accessors.
 */
#include "engine/data/JsonError.h"

#include <fmt/format.h>

namespace engine {

JsonError::JsonError(std::string_view source, JsonLocation location, std::string_view reason)
    : std::runtime_error(fmt::format("{}:{}:{}: {}", source, location.line, location.column, reason)),
      source_(source),
      location_(location),
      reason_(reason)
{
}

} // namespace engine
