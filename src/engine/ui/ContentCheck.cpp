/*
 * Brings out-of-range numbers back to the nearest bound, in place, and logs the old and new value.
 * Values within range, bounds included, pass without a message.
 */
#include "engine/ui/ContentCheck.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

void ContentCheck::Clamp(std::string_view kind, const Component& owner, std::string_view field, float& value, float low,
                         float high)
{
    // A scale of 0 with bounds 0.01 and 100 fails this test and becomes 0.01.
    if (value >= low && value <= high) return;
    const float clamped = value < low ? low : high; // NaN lands here too and takes the top
    Report(kind, owner, field, fmt::format("{} is outside {}-{}; using {}", value, low, high, clamped));
    value = clamped;
}

void ContentCheck::Clamp(std::string_view kind, const Component& owner, std::string_view field, int& value, int low,
                         int high)
{
    if (value >= low && value <= high) return;
    // std::clamp requires low not to exceed high, so callers must pass the bounds in order.
    const int clamped = std::clamp(value, low, high);
    Report(kind, owner, field, fmt::format("{} is outside {}-{}; using {}", value, low, high, clamped));
    value = clamped;
}

void ContentCheck::Report(std::string_view kind, const Component& owner, std::string_view field,
                          const std::string& problem)
{
    Log::Error("{} of '{}': {} {}", kind, owner.name(), field, problem);
}

} // namespace engine
