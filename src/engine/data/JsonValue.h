#pragma once

#include "engine/data/JsonLocation.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// One value of a parsed JSON document, with the place it came from. Content loaders walk these
// trees and, when something is wrong, report the value's location() so the author lands on the
// right line. There are no mutators: a tree is built once (by JsonReader) and then only read.
class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };
    using Member = std::pair<std::string, JsonValue>;

    static JsonValue MakeNull(JsonLocation location = {});
    static JsonValue MakeBool(bool value, JsonLocation location = {});
    // Precondition: value is finite; JSON has no NaN or infinity.
    static JsonValue MakeNumber(double value, JsonLocation location = {});
    static JsonValue MakeInteger(std::int64_t value, JsonLocation location = {});
    static JsonValue MakeString(std::string value, JsonLocation location = {});
    static JsonValue MakeArray(std::vector<JsonValue> items, JsonLocation location = {});
    // Keys are expected to be unique; Find returns the first match otherwise.
    static JsonValue MakeObject(std::vector<Member> members, JsonLocation location = {});

    JsonValue() = default; // null, at no location

    Kind kind() const;
    JsonLocation location() const { return location_; }

    bool IsNull() const { return kind() == Kind::Null; }
    bool IsBool() const { return kind() == Kind::Bool; }
    bool IsNumber() const { return kind() == Kind::Number; }
    // A number written without fraction or exponent that fits in 64 bits.
    bool IsInteger() const { return std::holds_alternative<std::int64_t>(data_); }
    bool IsString() const { return kind() == Kind::String; }
    bool IsArray() const { return kind() == Kind::Array; }
    bool IsObject() const { return kind() == Kind::Object; }

    // Each throws std::logic_error when the value is of another kind: loaders must check the kind
    // first and report a JsonError to the author, so a wrong call here is a bug in the loader.
    bool AsBool() const;
    double AsDouble() const;        // any number
    std::int64_t AsInt64() const;   // integers only
    const std::string& AsString() const;
    const std::vector<JsonValue>& items() const;  // arrays
    const std::vector<Member>& members() const;   // objects, in file order
    const JsonValue* Find(std::string_view key) const; // objects; nullptr when the key is absent
    std::size_t size() const;                     // arrays and objects

    // "a string", "a whole number", ... ready for "expected X, found Y" messages.
    std::string_view KindName() const;

    nlohmann::json ToNlohmann() const;

private:
    using Data = std::variant<std::monostate, bool, double, std::int64_t, std::string,
                              std::vector<JsonValue>, std::vector<Member>>;

    JsonValue(Data data, JsonLocation location);

    template <class T>
    const T& Get(const char* accessor) const;

    Data data_;
    JsonLocation location_;
};

} // namespace engine
