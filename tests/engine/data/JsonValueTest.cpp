/*
 * Checks that JsonValue keeps its kinds apart, guards its accessors and converts to an equal
 * nlohmann value. The first test reads small texts through JsonReader::Parse, while the others
 * build values directly with the Make functions and so do not depend on the reader. Misuse is
 * expected to throw std::logic_error, both for reading a value as the wrong kind and for building
 * a number that is not finite.
 */
#include "engine/data/JsonReader.h"
#include "engine/data/JsonValue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

// 3 and 3.5 share Kind::Number and differ in KindName alone, so messages can tell a whole number
// from another one.
TEST(JsonValueTest, KindsAndNames)
{
    const struct {
        const char* text;
        JsonValue::Kind kind;
        const char* name;
    } cases[] = {
        {"null", JsonValue::Kind::Null, "null"},
        {"false", JsonValue::Kind::Bool, "a boolean"},
        {"3", JsonValue::Kind::Number, "a whole number"},
        {"3.5", JsonValue::Kind::Number, "a number"},
        {"\"s\"", JsonValue::Kind::String, "a string"},
        {"[]", JsonValue::Kind::Array, "an array"},
        {"{}", JsonValue::Kind::Object, "an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const JsonValue value = JsonReader::Parse(c.text, "kinds.json");
        EXPECT_EQ(value.kind(), c.kind);
        EXPECT_EQ(value.KindName(), c.name);
        // Exactly one of the kind tests holds.
        const int kinds = value.IsNull() + value.IsBool() + value.IsNumber() + value.IsString() + value.IsArray() +
                          value.IsObject();
        // Each bool adds 0 or 1, so 0 would mean that no test matched and 2 that two overlap.
        // IsInteger is left out because it singles out some of the numbers, which IsNumber already
        // counts.
        EXPECT_EQ(kinds, 1);
    }
}

TEST(JsonValueTest, AccessorsOfAnotherKindThrow)
{
    // Numbers appear twice because AsInt64 must accept 1 and throw on 1.5, while AsDouble takes
    // both. Seven values against eight accessors give 56 pairs.
    const JsonValue values[] = {
        JsonValue::MakeNull(),        JsonValue::MakeBool(true),  JsonValue::MakeInteger(1),
        JsonValue::MakeNumber(1.5),   JsonValue::MakeString("s"), JsonValue::MakeArray({}),
        JsonValue::MakeObject({}),
    };
    // For each accessor, the kinds it accepts.
    const struct {
        const char* name;
        std::function<void(const JsonValue&)> call;
        std::function<bool(const JsonValue&)> accepts;
    } accessors[] = {
        {"AsBool", [](const JsonValue& v) { v.AsBool(); }, &JsonValue::IsBool},
        {"AsDouble", [](const JsonValue& v) { v.AsDouble(); }, &JsonValue::IsNumber},
        {"AsInt64", [](const JsonValue& v) { v.AsInt64(); }, &JsonValue::IsInteger},
        {"AsString", [](const JsonValue& v) { v.AsString(); }, &JsonValue::IsString},
        {"items", [](const JsonValue& v) { v.items(); }, &JsonValue::IsArray},
        {"members", [](const JsonValue& v) { v.members(); }, &JsonValue::IsObject},
        {"Find", [](const JsonValue& v) { v.Find("k"); }, &JsonValue::IsObject},
        {"size", [](const JsonValue& v) { v.size(); },
         [](const JsonValue& v) { return v.IsArray() || v.IsObject(); }},
    };
    for (const auto& accessor : accessors) {
        for (const auto& value : values) {
            SCOPED_TRACE(std::string(accessor.name) + " on " + std::string(value.KindName()));
            if (accessor.accepts(value)) {
                // Find runs here on an empty object, so a key that is absent must not throw.
                EXPECT_NO_THROW(accessor.call(value));
            } else {
                EXPECT_THROW(accessor.call(value), std::logic_error);
            }
        }
    }
}

TEST(JsonValueTest, BuiltValuesConvertToNlohmann)
{
    std::vector<JsonValue::Member> members;
    members.emplace_back("n", JsonValue::MakeInteger(-3));
    members.emplace_back("list", JsonValue::MakeArray({JsonValue::MakeNumber(0.5), JsonValue::MakeNull(),
                                                       JsonValue::MakeBool(false), JsonValue::MakeString("x")}));
    const JsonValue object = JsonValue::MakeObject(std::move(members), {4, 2});
    EXPECT_EQ(object.location(), (JsonLocation{4, 2}));
    EXPECT_EQ(object.ToNlohmann(), nlohmann::json::parse(R"({"n": -3, "list": [0.5, null, false, "x"]})"));
    // nlohmann compares numbers by value across its number types, so the equality above would also
    // hold for -3.0. These two checks pin the stored type.
    EXPECT_TRUE(object.ToNlohmann()["n"].is_number_integer());
    EXPECT_TRUE(object.ToNlohmann()["list"][0].is_number_float());
}

TEST(JsonValueTest, NumbersMustBeFinite)
{
    // JSON has no spelling for NaN or infinity, so they are refused when the value is built.
    EXPECT_THROW(JsonValue::MakeNumber(std::numeric_limits<double>::quiet_NaN()), std::logic_error);
    EXPECT_THROW(JsonValue::MakeNumber(std::numeric_limits<double>::infinity()), std::logic_error);
}

} // namespace
} // namespace engine
