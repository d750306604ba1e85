/*
 * Stores one JSON value as a variant together with the place it came from. The Make functions fill
 * it, and the typed accessors check what is held and throw std::logic_error on a mismatch, which
 * marks a mistake in the calling code and not in the content. Numbers have two stored forms,
 * double and 64-bit integer. kind and KindName switch on the variant index, so reordering the
 * alternatives of Data means changing both.
 */
#include "engine/data/JsonValue.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace engine {

JsonValue::JsonValue(Data data, JsonLocation location) : data_(std::move(data)), location_(location) {}

JsonValue JsonValue::MakeNull(JsonLocation location) { return JsonValue(std::monostate{}, location); }

JsonValue JsonValue::MakeBool(bool value, JsonLocation location) { return JsonValue(value, location); }

JsonValue JsonValue::MakeNumber(double value, JsonLocation location)
{
    // JSON cannot spell NaN or infinity, so such a value is a caller's mistake.
    if (!std::isfinite(value)) throw std::logic_error("JsonValue::MakeNumber given a value that is not finite");
    return JsonValue(value, location);
}

JsonValue JsonValue::MakeInteger(std::int64_t value, JsonLocation location) { return JsonValue(value, location); }

JsonValue JsonValue::MakeString(std::string value, JsonLocation location)
{
    return JsonValue(Data(std::in_place_type<std::string>, std::move(value)), location);
}

JsonValue JsonValue::MakeArray(std::vector<JsonValue> items, JsonLocation location)
{
    return JsonValue(Data(std::in_place_type<std::vector<JsonValue>>, std::move(items)), location);
}

JsonValue JsonValue::MakeObject(std::vector<Member> members, JsonLocation location)
{
    return JsonValue(Data(std::in_place_type<std::vector<Member>>, std::move(members)), location);
}

JsonValue::Kind JsonValue::kind() const
{
    switch (data_.index()) {
    case 0: return Kind::Null;
    case 1: return Kind::Bool;
    // Both number forms give one Kind; KindName still tells them apart for messages.
    case 2:
    case 3: return Kind::Number;
    case 4: return Kind::String;
    case 5: return Kind::Array;
    default: return Kind::Object;
    }
}

// `accessor` is used just for the message: AsBool on a string reports "JsonValue::AsBool called on
// a string".
template <class T>
const T& JsonValue::Get(const char* accessor) const
{
    if (const T* value = std::get_if<T>(&data_)) return *value;
    throw std::logic_error(fmt::format("JsonValue::{} called on {}", accessor, KindName()));
}

bool JsonValue::AsBool() const { return Get<bool>("AsBool"); }

double JsonValue::AsDouble() const
{
    // Integers are converted here, so callers can read either number form; beyond 2^53 the result
    // may be rounded.
    if (const auto* integer = std::get_if<std::int64_t>(&data_)) return static_cast<double>(*integer);
    return Get<double>("AsDouble");
}

// Does not convert the double form: a value read from 3 works, one read from 3.0 throws.
std::int64_t JsonValue::AsInt64() const { return Get<std::int64_t>("AsInt64"); }

const std::string& JsonValue::AsString() const { return Get<std::string>("AsString"); }

const std::vector<JsonValue>& JsonValue::items() const { return Get<std::vector<JsonValue>>("items"); }

const std::vector<JsonValue::Member>& JsonValue::members() const { return Get<std::vector<Member>>("members"); }

// Returns a pointer into this value, or nullptr when the key is missing; calling it on anything
// but an object throws.
const JsonValue* JsonValue::Find(std::string_view key) const
{
    // Content objects have a handful of members; a scan beats any index we would have to build.
    for (const auto& [name, value] : Get<std::vector<Member>>("Find"))
        if (name == key) return &value;
    return nullptr;
}

std::size_t JsonValue::size() const
{
    // Whatever is not an array goes to Get, which accepts an object and throws for the rest,
    // strings included.
    if (const auto* array = std::get_if<std::vector<JsonValue>>(&data_)) return array->size();
    return Get<std::vector<Member>>("size").size();
}

std::string_view JsonValue::KindName() const
{
    switch (data_.index()) {
    case 0: return "null";
    case 1: return "a boolean";
    case 2: return "a number";
    case 3: return "a whole number";
    case 4: return "a string";
    case 5: return "an array";
    default: return "an object";
    }
}

// Copies the whole tree recursively; the locations are not carried over.
nlohmann::json JsonValue::ToNlohmann() const
{
    return std::visit(
        [](const auto& value) -> nlohmann::json {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, std::vector<JsonValue>>) {
                // Created explicitly as an array, because a default nlohmann::json is null and an
                // empty array would turn into null.
                nlohmann::json array = nlohmann::json::array();
                for (const auto& item : value) array.push_back(item.ToNlohmann());
                return array;
            } else if constexpr (std::is_same_v<T, std::vector<Member>>) {
                nlohmann::json object = nlohmann::json::object();
                for (const auto& [key, member] : value) object[key] = member.ToNlohmann();
                return object;
            } else {
                return value;
            }
        },
        data_);
}

} // namespace engine
