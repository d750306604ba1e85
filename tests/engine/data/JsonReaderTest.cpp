/*
 * Checks the JSON reader on valid documents and on broken ones, down to the position and wording
 * of each error. Most tests are tables: a row holds a text and what it should give, and a loop
 * runs each row through Parse or ParseError with the row named in the trace. Lines and columns
 * start at 1, and columns count characters rather than bytes. Errors arrive as JsonError, which
 * carries the source name, the location and the reason separately as well as in one message.
 */
#include "engine/data/JsonError.h"
#include "engine/data/JsonReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace engine {
namespace {

// The text is passed as a view with its length, so a row may contain a zero character and still be
// read to its end.
JsonValue Parse(std::string_view text) { return JsonReader::Parse(text, "test.json"); }

// Runs the parse that is expected to fail and hands back the error.
JsonError ParseError(std::string_view text)
{
    // Only a JsonError is caught. Another exception leaves this helper and fails the calling test,
    // so the reader can't swap its error type unnoticed.
    try {
        Parse(text);
    } catch (const JsonError& error) {
        return error;
    }
    // A fatal FAIL can't be used in a function that returns a value. The failure is noted here and
    // a blank error returned, so the caller's checks can still run.
    ADD_FAILURE() << "parsed without error: " << text;
    return JsonError("", {}, "");
}

TEST(JsonReaderTest, ValidDocumentsGiveTheirValues)
{
    // Expected values in the compact form nlohmann writes (object keys sorted).
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"null", "null"},
        {"true", "true"},
        {"false", "false"},
        {" 42 ", "42"},
        {"-7.25", "-7.25"},
        {R"("plain")", R"("plain")"},
        {"[]", "[]"},
        {"{}", "{}"},
        {"[ ]", "[]"},
        {"{ \n }", "{}"},
        {"[1,[2,[3,[]]]]", "[1,[2,[3,[]]]]"},
        {R"({"a":{"a":1}})", R"({"a":{"a":1}})"},             // same key at different levels
        {R"([{"a":1},{"a":2}])", R"([{"a":1},{"a":2}])"},     // same key in sibling objects
        {R"({"":0})", R"({"":0})"},
        {" \t\r\n[ 1 ,\t2\r\n]\n ", "[1,2]"},
        {"\xEF\xBB\xBF{\"bom\":true}", R"({"bom":true})"},
        {R"({"name":"Crate","position":[1.5,0,-2],"components":[{"type":"Mesh","visible":false,"mesh":null}]})",
         R"({"components":[{"mesh":null,"type":"Mesh","visible":false}],"name":"Crate","position":[1.5,0,-2]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // One dump compares the whole nested value at once. As it sorts the keys, it can't show
        // the order they had in the file, which the next test looks at.
        EXPECT_EQ(Parse(c.text).ToNlohmann().dump(), c.expected);
    }
}

TEST(JsonReaderTest, ObjectMembersKeepFileOrder)
{
    // The keys are not in alphabetical order, so a sorted store would list "alpha" first and fail.
    const JsonValue root = Parse(R"({"zeta": 1, "alpha": 2, "mid": 3})");
    std::vector<std::string> keys;
    for (const auto& [key, value] : root.members()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    ASSERT_NE(root.Find("alpha"), nullptr);
    EXPECT_EQ(root.Find("alpha")->AsInt64(), 2);
    // Lookup is exact about upper and lower case and gives null for a key that isn't there.
    EXPECT_EQ(root.Find("Alpha"), nullptr);
}

TEST(JsonReaderTest, NumbersKnowWhetherTheyWereWrittenAsIntegers)
{
    const struct {
        const char* text;
        // True only for text without fraction or exponent whose value fits a signed 64-bit
        // integer. So 1.0 and 1e2 are not integers although their values are whole, and
        // 9223372036854775808 falls back to a double.
        bool integer;
        double value;
    } cases[] = {
        {"0", true, 0.0},
        {"-0", true, 0.0},
        {"42", true, 42.0},
        {"123456789012345678", true, 123456789012345678.0},   // 18 digits
        {"1234567890123456789", true, 1234567890123456789.0}, // 19 digits
        {"9223372036854775807", true, 9223372036854775807.0},
        {"-9223372036854775808", true, -9223372036854775808.0},
        {"9223372036854775808", false, 9223372036854775808.0}, // one past int64
        {"-9223372036854775809", false, -9223372036854775809.0},
        {"1.0", false, 1.0},
        {"1e2", false, 100.0},
        {"1E+2", false, 100.0},
        {"-2.5e-3", false, -0.0025},
        {"0.1", false, 0.1},
        {"1.7976931348623157e308", false, 1.7976931348623157e308},
        {"4.9e-324", false, 4.9e-324},
        {"1e-400", false, 0.0}, // too small: rounds to zero like any other rounding
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const JsonValue value = Parse(c.text);
        EXPECT_TRUE(value.IsNumber());
        EXPECT_EQ(value.IsInteger(), c.integer);
        // Compared exactly and not within a tolerance: the reader has to round to the same double
        // as the compiler does for the literal, down to 4.9e-324, the smallest one above zero.
        EXPECT_EQ(value.AsDouble(), c.value);
        EXPECT_EQ(value.KindName(), c.integer ? "a whole number" : "a number");
        if (c.integer) {
            // Large integers lose digits in this conversion: 9223372036854775807 becomes the
            // double 9223372036854775808. The comparison can't see an error in the last digits, so
            // the two ends of the range are checked as integers after the loop.
            EXPECT_EQ(static_cast<double>(value.AsInt64()), c.value);
        } else {
            // The value is refused rather than cut down, even for 1.0. Callers have to ask
            // IsInteger first.
            EXPECT_THROW(value.AsInt64(), std::logic_error);
        }
    }
    // The smallest integer has a magnitude one larger than the largest, so reading the digits as a
    // positive number and negating it afterwards would overflow.
    EXPECT_EQ(Parse("-9223372036854775808").AsInt64(), INT64_MIN);
    EXPECT_EQ(Parse("9223372036854775807").AsInt64(), INT64_MAX);
    // Negative zero compares equal to zero, so an ordinary comparison would not notice a lost
    // sign. Underflow to zero must keep it too.
    EXPECT_TRUE(std::signbit(Parse("-1e-400").AsDouble()));
    EXPECT_TRUE(std::signbit(Parse("-0.0").AsDouble()));
}

TEST(JsonReaderTest, StringEscapesAndSurrogatePairsDecodeToUtf8)
{
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("a\u0022b")", "a\"b"},
        {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
        {R"("\u07FF\u0800\uFFFF")", "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
        {R"("\ud800\udc00")", "\xF0\x90\x80\x80"},
        {R"("\uDBFF\uDFFF")", "\xF4\x8F\xBF\xBF"},
        {R"("x\u0000y")", "x\0y"s},
        {"\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\"", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
        {"\"\x7F\"", "\x7F"}, // DEL is not a control character to JSON
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Parse(c.text).AsString(), c.expected);
    }
}

TEST(JsonReaderTest, MalformedDocumentsReportWhereAndWhat)
{
    const struct {
        // Holds its length because one row contains a zero character. The rows built from 400
        // zeros need a string too: with e-90 the value is still 1e310, above the largest double of
        // about 1.8e308, so the exponent does not bring it back into range.
        std::string text;
        // The position points at the cause, not always at where reading stopped. A trailing comma
        // is reported at the comma, an unterminated string at its opening quote, a bad escape at
        // its backslash and a number out of range at its first character. An unclosed array or
        // object is reported at the end of the input, with the opening place named in the reason.
        int line;
        int column;
        // A part of the reason is enough to match, so rows can leave out details such as the
        // offending byte where these don't matter.
        const char* fragment;
    } cases[] = {
        // structure
        {"", 1, 1, "the document is empty"},
        {"  \n\t ", 2, 3, "the document is empty"},
        {"\xEF\xBB\xBF", 1, 1, "the document is empty"},
        {"{", 1, 2, "unexpected end of input, expected a string key"},
        {"[1,2", 1, 5, "the array opened at 1:1 is not closed"},
        {"{\"a\":\n [1,\n  {\"b\":2}", 3, 10, "the array opened at 2:2 is not closed"},
        {R"({"a":1)", 1, 7, "the object opened at 1:1 is not closed"},
        {R"({"a" :)", 1, 7, "unexpected end of input, expected a value"},
        {"[1 2]", 1, 4, "expected ',' or ']' after an array element"},
        {R"({"a":1 "b":2})", 1, 8, "expected ',' or '}' after an object member"},
        {R"({"a" 1})", 1, 6, "expected ':' after the key \"a\""},
        {"[1,]", 1, 3, "trailing comma before ']'"},
        {"{\"a\":1,\n}", 1, 7, "trailing comma before '}'"},
        {"[,1]", 1, 2, "unexpected ',', expected a value"},
        {R"({"k":})", 1, 6, "unexpected '}', expected a value"},
        {"{a:1}", 1, 2, "object keys must be strings in double quotes"},
        {"{'a':1}", 1, 2, "object keys must be strings in double quotes"},
        {"{[]:1}", 1, 2, "unexpected '[', expected a string key"},
        {"[1] x", 1, 5, "unexpected 'x' after the end of the document"},
        {"{} {}", 1, 4, "unexpected '{' after the end of the document"},
        {"[1]\0"s, 1, 4, "unexpected character U+0000 after the end of the document"},
        {"[\x01]", 1, 2, "unexpected character U+0001, expected a value"},
        {"[\xFF]", 1, 2, "unexpected byte 0xFF, expected a value"},
        {"// note\n{}", 1, 1, "comments are not allowed"},
        {"[1, /* two */ 2]", 1, 5, "comments are not allowed"},
        {"['a']", 1, 2, "strings must be in double quotes"},
        {R"({"a":1,"a":2})", 1, 8, "duplicate key \"a\""},
        // words
        {"[NaN]", 1, 2, "unknown word \"NaN\""},
        {"[True]", 1, 2, "unknown word \"True\""},
        {"nul", 1, 1, "unknown word \"nul\""},
        {"truefalse", 1, 1, "unknown word \"truefalse\""},
        // numbers
        {"[-Infinity]", 1, 3, "expected a digit after '-'"},
        {"[-]", 1, 3, "expected a digit after '-'"},
        {"[+1]", 1, 2, "a number may not start with '+'"},
        {"[.5]", 1, 2, "a number needs a digit before '.'"},
        {"[01]", 1, 2, "a number may not have leading zeros"},
        {"[-01]", 1, 2, "a number may not have leading zeros"},
        {"[1.]", 1, 4, "expected a digit after '.'"},
        {"[1e]", 1, 4, "expected a digit in the exponent"},
        {"[1e+]", 1, 5, "expected a digit in the exponent"},
        {"[0x1F]", 1, 3, "unexpected 'x' after a number"},
        {"[12px]", 1, 4, "unexpected 'p' after a number"},
        {"[1.2.3]", 1, 5, "unexpected '.' after a number"},
        {"[1e400]", 1, 2, "number out of range"},
        {"[-1e400]", 1, 2, "number out of range"},
        {"[1" + std::string(400, '0') + "]", 1, 2, "number out of range"},
        {"[1" + std::string(400, '0') + "e-90]", 1, 2, "number out of range"},
        // strings
        {"\"abc", 1, 1, "unterminated string"},
        {"[\"ab\\", 1, 2, "unterminated string"},
        {"\"ab\ncd\"", 1, 4, "line break inside a string"},
        {"\"a\tb\"", 1, 3, "control character U+0009 inside a string must be escaped"},
        {R"("\x")", 1, 2, "invalid escape sequence: backslash followed by 'x'"},
        {R"("ok\u12")", 1, 4, "expected four hex digits after \\u"},
        {R"("\u12G4")", 1, 2, "expected four hex digits after \\u"},
        {R"("\uD800")", 1, 2, "unpaired surrogate \\uD800"},
        {R"("\uDC00")", 1, 2, "unpaired surrogate \\uDC00"},
        {R"("\uD800\u0041")", 1, 2, "unpaired surrogate \\uD800"},
        {R"("\uD800\uD800")", 1, 2, "unpaired surrogate \\uD800"},
        {R"("\uD800\n")", 1, 2, "unpaired surrogate \\uD800"},
        {R"("\uD800\u00")", 1, 8, "expected four hex digits after \\u"},
        {"\"\xC3\"", 1, 2, "invalid UTF-8 (byte 0xC3)"},          // truncated sequence
        {"\"\xC0\x80\"", 1, 2, "invalid UTF-8"},                  // overlong NUL
        {"\"\xE0\x80\xAF\"", 1, 2, "invalid UTF-8"},              // overlong '/'
        {"\"\xED\xA0\x80\"", 1, 2, "invalid UTF-8"},              // encoded surrogate
        {"\"\xF4\x90\x80\x80\"", 1, 2, "invalid UTF-8"},          // past U+10FFFF
        {"\"\xF5\x80\x80\x80\"", 1, 2, "invalid UTF-8"},
        {"\"\x80\"", 1, 2, "invalid UTF-8"},                      // stray continuation
        {"\"\xE2\x82\"", 1, 2, "invalid UTF-8"},                  // cut short by the quote
        {"\"\xC3\xA9\xFF\"", 1, 3, "invalid UTF-8 (byte 0xFF)"},  // the column counts the é once
        // line and column bookkeeping
        {"\xEF\xBB\xBF[1,]", 1, 3, "trailing comma"},             // the byte order mark takes no column
        {"[\"\xC3\xA9\xF0\x9F\x98\x80\", x]", 1, 8, "unknown word \"x\""},
        {"\r\n[1,]", 2, 3, "trailing comma"},
        {"\r[1,]", 2, 3, "trailing comma"},
        {"\n\r\n\r\n [1 2]", 4, 5, "expected ',' or ']'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const JsonError error = ParseError(c.text);
        EXPECT_EQ(error.line(), c.line);
        // A character of several bytes takes one column. In the row with two such characters
        // inside quotes, they stand in columns 3 and 4, the closing quote in 5 and the comma in 6,
        // so the x is in 8.
        EXPECT_EQ(error.column(), c.column);
        EXPECT_NE(error.reason().find(c.fragment), std::string::npos) << error.reason();
    }
}

TEST(JsonReaderTest, ErrorMessageLeadsWithSourceLineAndColumn)
{
    try {
        JsonReader::Parse("{\n  \"a\": 1\n  \"b\": 2\n}", "Scenes/Sandbox.json");
        FAIL() << "parsed without error";
    } catch (const JsonError& error) {
        EXPECT_STREQ(error.what(), "Scenes/Sandbox.json:3:3: expected ',' or '}' after an object member");
        // The source and location can also be read on their own, so code that handles the error
        // need not take the message apart.
        EXPECT_EQ(error.source(), "Scenes/Sandbox.json");
        EXPECT_EQ(error.location(), (JsonLocation{3, 3}));
    }
}

TEST(JsonReaderTest, DuplicateKeysAreFoundInLargeObjects)
{
    // Past a handful of members the check switches from a scan to a set; both must agree.
    std::string text = "{";
    for (int i = 0; i < 40; ++i) text += "\"key" + std::to_string(i) + "\": " + std::to_string(i) + ",\n";
    const std::string unique = text + "\"last\": 0}";
    // Forty numbered keys and "last" make 41. This shows that a large object without repeats is
    // not refused.
    EXPECT_EQ(Parse(unique).size(), 41u);

    // Repeats the first key, an early one and the one just before, so keys must still be known
    // however long ago they were read.
    for (const int repeated : {0, 5, 39}) {
        SCOPED_TRACE(repeated);
        const JsonError error = ParseError(text + "\"key" + std::to_string(repeated) + "\": 0}");
        EXPECT_EQ(error.line(), 41);
        EXPECT_EQ(error.column(), 1);
        EXPECT_EQ(error.reason(), "duplicate key \"key" + std::to_string(repeated) + "\"");
    }
    // Keys are compared after decoding escapes.
    EXPECT_EQ(ParseError(R"({"ab": 1, "a\u0062": 2})").reason(), "duplicate key \"ab\"");
}

TEST(JsonReaderTest, NestedValuesKnowTheirLineAndColumn)
{
    // Columns count characters: the é on the tags line is one column, not two bytes.
    const std::string lines[] = {
        "{",
        "  \"name\": \"Crate\",",
        "  \"position\": [1.5, 0, -2],",
        "  \"tags\": [\"\xC3\xA9\", \"x\", \"\\u00e9\", 7],",
        "  \"components\": [",
        "    {\"type\": \"Mesh\", \"mesh\": \"crate.obj\"}",
        "  ]",
        "}",
    };
    // All three kinds of line end must give the same table of locations. Counting CR LF as two
    // breaks would double the line numbers of the second round.
    for (const std::string lineEnd : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(lineEnd));
        std::string text;
        for (const auto& line : lines) text += line + lineEnd;
        const JsonValue root = Parse(text);
        // These references point into root, which therefore has to live until the checks at the
        // end of the loop body are done.
        const JsonValue& position = *root.Find("position");
        const JsonValue& tags = *root.Find("tags");
        const JsonValue& mesh = root.Find("components")->items()[0];
        const struct {
            const JsonValue& value;
            // A value is located at its first character, including its quote or bracket. On the
            // tags line the bracket is in column 11, so the first string starts at 12, the next at
            // 17 and the escaped one at 22. That one takes eight columns as written, quotes
            // included, which puts the 7 at 32.
            JsonLocation location;
        } cases[] = {
            {root, {1, 1}},
            {*root.Find("name"), {2, 11}},
            {position, {3, 15}},
            {position.items()[0], {3, 16}},
            {position.items()[1], {3, 21}},
            {position.items()[2], {3, 24}},
            {tags.items()[0], {4, 12}},
            {tags.items()[1], {4, 17}},
            {tags.items()[2], {4, 22}},
            {tags.items()[3], {4, 32}},
            {*root.Find("components"), {5, 17}},
            {mesh, {6, 5}},
            {*mesh.Find("type"), {6, 14}},
            {*mesh.Find("mesh"), {6, 30}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.value.ToNlohmann().dump());
            EXPECT_EQ(c.value.location(), c.location);
        }
    }
}

TEST(JsonReaderTest, NestingIsLimited)
{
    // Wraps a single 0 in the given number of levels, so the innermost value is a number and the
    // depth equals the number of openers.
    const auto nested = [](int depth, std::string_view open, std::string_view close) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        text += "0";
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    constexpr int limit = JsonReader::MaxDepth;
    // The limit itself is still allowed, and arrays and objects count alike; one level more is
    // refused below.
    EXPECT_NO_THROW(Parse(nested(limit, "[", "]")));
    EXPECT_NO_THROW(Parse(nested(limit, "{\"a\":", "}")));

    const struct {
        std::string text;
        // The error points at the first opener beyond the limit. For arrays that is one column per
        // level. An object opener takes five characters, so after 256 of them the next brace is in
        // column 256 * 5 + 1 = 1281.
        int column;
    } cases[] = {
        {nested(limit + 1, "[", "]"), limit + 1},
        {nested(limit + 1, "{\"a\":", "}"), limit * 5 + 1},
        {std::string(1'000'000, '['), limit + 1}, // hostile input stops at the limit, not the stack
    };
    for (const auto& c : cases) {
        const JsonError error = ParseError(c.text);
        EXPECT_EQ(error.line(), 1);
        EXPECT_EQ(error.column(), c.column);
        // The million brackets are never closed either, but the depth is reported first. The
        // number is written out here while the columns follow MaxDepth, so a new limit has to be
        // carried over to this text.
        EXPECT_EQ(error.reason(), "nesting deeper than 256 levels");
    }
}

} // namespace
} // namespace engine
