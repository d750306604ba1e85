/*
 * Writes a key-value store as indented JSON by visiting the variant in each entry and tagging the
 * value with its type.
 */
#include "app/PrefsDump.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace app {

std::string PrefsDump::ToJson(const engine::KeyValueStore& store)
{
    // The ordered form keeps insertion order, so keys come out in the order Entries() yields them.
    nlohmann::ordered_json dump = nlohmann::ordered_json::object();
    for (const auto& entry : store.Entries()) {
        nlohmann::ordered_json item;
        std::visit(
            [&item](const auto& value) {
                using Value = std::decay_t<decltype(value)>;
                // The branch is picked at compile time for each alternative; the tag lets a reader
                // tell an int 3 from a float 3.
                if constexpr (std::is_same_v<Value, int>) {
                    item["type"] = "int";
                    item["value"] = value;
                } else if constexpr (std::is_same_v<Value, float>) {
                    item["type"] = "float";
                    if (std::isfinite(value)) item["value"] = value;
                    else item["value"] = std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
                } else {
                    item["type"] = "string";
                    item["value"] = value;
                }
            },
            entry.value);
        dump[entry.key] = std::move(item);
    }
    // Replace invalid UTF-8 in stored texts rather than fail the whole dump.
    return dump.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace app
