#pragma once

#include <string>
#include <string_view>

namespace engine {

class Component;

// Checks the ranges of interface values that content set: a bad one is reported, naming the
// component, object and field, and brought back to something that works. Components call these
// from Awake.
class ContentCheck {
public:
    static void Clamp(std::string_view kind, const Component& owner, std::string_view field, float& value, float low,
                      float high);
    static void Clamp(std::string_view kind, const Component& owner, std::string_view field, int& value, int low,
                      int high);

private:
    static void Report(std::string_view kind, const Component& owner, std::string_view field,
                       const std::string& problem);
};

} // namespace engine
