#pragma once

#include "engine/data/FieldCodec.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Reads an enumeration written by its name ("Spot") or by its number, for enumerations numbered
// 0, 1, 2 ... in the order of `names`. A component's .cpp specialises FieldCodec with it, before
// its Describe, for the enumerations content authors write.
class NamedEnum {
public:
    template <class E>
    static void Read(const JsonValue& value, E& out, LoadContext& context, std::initializer_list<std::string_view> names)
    {
        if (value.IsString()) {
            int index = 0;
            for (std::string_view name : names) {
                if (name == value.AsString()) {
                    out = static_cast<E>(index);
                    return;
                }
                ++index;
            }
            context.Fail(value, fmt::format("'{}' is not one of {}", value.AsString(), fmt::join(names, ", ")));
        }
        if (value.IsInteger() && value.AsInt64() >= 0 && value.AsInt64() < static_cast<std::int64_t>(names.size())) {
            out = static_cast<E>(value.AsInt64());
            return;
        }
        context.FailExpected(value, fmt::format("one of {}", fmt::join(names, ", ")));
    }
};

} // namespace engine
