#pragma once

#include <string>
#include <string_view>

namespace engine {

class Component;

// Checks interface values that content set past what its loader can know (ranges, enumerations
// read as numbers): a bad one is reported, naming the component, object and field, and brought
// back to something that works. Components call these from Awake.
class ContentCheck {
public:
    static void Clamp(std::string_view kind, const Component& owner, std::string_view field, float& value, float low,
                      float high);
    static void Clamp(std::string_view kind, const Component& owner, std::string_view field, int& value, int low,
                      int high);
    // An enumeration whose number names none of its values (`last` is the highest) goes back to
    // its first value.
    template <class E>
    static void Enum(std::string_view kind, const Component& owner, std::string_view field, E& value, E last)
    {
        const int number = static_cast<int>(value);
        if (number >= 0 && number <= static_cast<int>(last)) return;
        Report(kind, owner, field,
               std::to_string(number) + " is not one of 0-" + std::to_string(static_cast<int>(last)) + "; using 0");
        value = E{};
    }

private:
    static void Report(std::string_view kind, const Component& owner, std::string_view field,
                       const std::string& problem);
};

} // namespace engine
