/*
 * Reads configuration tables from XML resources and saved lists from the key-value store, and
 * converts their values to typed fields. For a table, ReadXmlRecords returns the raw attributes of
 * each record with its line, and FillFromText converts one attribute. For a save, ReadStoredArray
 * returns the JSON list and FromJson converts one value. A failed conversion leaves the field as
 * it was, so defaults must be in place beforehand. FillFromText logs such a failure itself, while
 * FromJson just returns false.
 */
#include "game/progression/DataConfigManager.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/store/KeyValueStore.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace game {

namespace {
// The result is a view into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Stored texts can be long; an error line shows enough of one to recognise it.
std::string Excerpt(std::string_view text)
{
    constexpr std::size_t limit = 120;
    if (text.size() <= limit) return std::string(text);
    return std::string(text.substr(0, limit)) + "...";
}

int LineAt(std::string_view text, std::ptrdiff_t offset)
{
    if (offset < 0) return 0;
    const auto end = text.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

// How deep arrays and objects nest, strings skipped. The JSON library copies and frees nested
// values recursively, so a damaged text of many thousand brackets would exhaust the stack.
int NestingDepth(std::string_view text)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and the brackets
            // after it are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // For {"a":[[1],[2]]} the depth goes 1, 2, 3, 2, 3, so the result is 3. Whether the
            // brackets match is left to the parser.
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The save texts nest three deep; anything far deeper is damage.
constexpr int MaxStoredDepth = 32;

// The message says that the default is kept, which holds because the callers leave the field
// untouched on failure.
void ReportBadAttribute(const std::string& source, int line, std::string_view tag, std::string_view attribute,
                        std::string_view text, std::string_view expected)
{
    engine::Log::Error("{}:{}: {} attribute '{}' is '{}', expected {}; the default is kept", source, line, tag,
                       attribute, Excerpt(text), expected);
}
} // namespace

// Also serves as the file name in the error lines.
std::string DataConfigManager::TablePath(std::string_view name) { return "DataConfig/" + std::string(name) + ".xml"; }

// This query changes the store. The first call, when initKey is absent or "true", sets it to
// "false" and answers whether a save exists under saveKey. Later calls return true without looking
// at saveKey, so ask once per start and keep the answer.
bool DataConfigManager::TakeStoredLevels(std::string_view initKey, std::string_view saveKey)
{
    auto& store = engine::KeyValueStore::Shared();
    if (store.GetString(initKey, "true") != "true") return true;
    store.SetString(initKey, "false");
    return store.HasKey(saveKey);
}

std::optional<int> DataConfigManager::StringToInt(std::string_view text)
{
    text = Trimmed(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole trimmed text: " 42 " gives 42, while "12a", "1.5", "+3" and
    // values beyond the range of int give nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> DataConfigManager::StringToFloat(std::string_view text)
{
    text = Trimmed(text);
    float value = 0.0f;
    // from_chars ignores the locale, so the decimal sign is a point on every device. The general
    // format also takes exponents, as in "1e3".
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars reads "inf" and "nan" as numbers, so they are refused separately.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Blank text is a valid empty list. Blanks around items are allowed, so "1, 2,3" gives 1, 2, 3,
// but one bad item fails the whole list.
std::optional<std::vector<int>> DataConfigManager::StringToArray(std::string_view text)
{
    std::vector<int> values;
    if (Trimmed(text).empty()) return values;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const auto value = StringToInt(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
        if (!value) return std::nullopt;
        values.push_back(*value);
        if (comma == std::string_view::npos) return values;
        // After a trailing comma this equals the text's size, which substr accepts; the empty
        // piece is then no number, so "1," fails.
        start = comma + 1;
    }
}

// Returns the records in file order. A missing file, malformed XML or a wrong root gives an empty
// list, while a stray child costs just itself; each case is logged.
std::vector<DataConfigManager::XmlRecord> DataConfigManager::ReadXmlRecords(std::string_view name,
                                                                            std::string_view root,
                                                                            std::string_view tag)
{
    const std::string source = TablePath(name);
    std::vector<XmlRecord> records;
    const std::optional<std::string> text = engine::Resources::ReadText(source);
    if (!text) {
        engine::Log::Error("The configuration table {} is missing; it has no records", source);
        return records;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text->data(), text->size());
    // pugixml can leave a partly built tree after an error. None of it is used, so a broken file
    // does not yield half a table.
    if (!parsed) {
        engine::Log::Error("{}:{}: not well-formed XML ({}); the table has no records", source,
                           LineAt(*text, parsed.offset), parsed.description());
        return records;
    }
    // pugixml takes null-terminated names, which a string_view does not promise, hence the copies.
    const std::string rootName(root);
    const std::string tagName(tag);
    const pugi::xml_node table = document.child(rootName.c_str());
    if (!table) {
        engine::Log::Error("{}: no root element <{}>; the table has no records", source, rootName);
        return records;
    }
    for (const pugi::xml_node node : table.children()) {
        // The default parse options drop text made of blanks alone, so the indentation between
        // records is not reported as stray.
        if (node.type() != pugi::node_element) {
            if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
                engine::Log::Error("{}:{}: stray text '{}' inside <{}> is ignored", source,
                                   LineAt(*text, node.offset_debug()), Excerpt(Trimmed(node.value())), rootName);
            continue;
        }
        const int line = LineAt(*text, node.offset_debug());
        if (tagName != node.name()) {
            engine::Log::Error("{}:{}: element <{}> is not a <{}> record and is ignored", source, line, node.name(),
                               tagName);
            continue;
        }
        XmlRecord record;
        record.line = line;
        for (const pugi::xml_attribute attribute : node.attributes())
            record.attributes.emplace_back(attribute.name(), attribute.value());
        records.push_back(std::move(record));
    }
    return records;
}

// The FillFromText overloads, like those of FromJson, cover the five types of
// ConfigFieldList::Member.
void DataConfigManager::FillFromText(int& out, const std::string& text, const std::string& source, int line,
                                     std::string_view tag, std::string_view attribute)
{
    if (const auto value = StringToInt(text))
        out = *value;
    else
        ReportBadAttribute(source, line, tag, attribute, text, "a whole number");
}

void DataConfigManager::FillFromText(float& out, const std::string& text, const std::string& source, int line,
                                     std::string_view tag, std::string_view attribute)
{
    if (const auto value = StringToFloat(text))
        out = *value;
    else
        ReportBadAttribute(source, line, tag, attribute, text, "a number written with a point");
}

void DataConfigManager::FillFromText(bool& out, const std::string& text, const std::string& source, int line,
                                     std::string_view tag, std::string_view attribute)
{
    // Compared exactly, without the trimming that numbers get: "True", "1" and " true" are
    // refused.
    if (text == "true" || text == "false")
        out = text == "true";
    else
        engine::Log::Error("Error: xml data format error: {}:{}: {} attribute '{}' is '{}', expected true or false",
                           source, line, tag, attribute, Excerpt(text));
}

void DataConfigManager::FillFromText(std::string& out, const std::string& text, const std::string&, int,
                                     std::string_view, std::string_view)
{
    // Text is taken as it stands, blanks included, and cannot fail.
    out = text;
}

void DataConfigManager::FillFromText(std::vector<int>& out, const std::string& text, const std::string& source,
                                     int line, std::string_view tag, std::string_view attribute)
{
    // An empty attribute is valid and replaces the default with an empty list.
    if (auto values = StringToArray(text))
        out = std::move(*values);
    else
        ReportBadAttribute(source, line, tag, attribute, text, "whole numbers separated by commas");
}

void DataConfigManager::ReportUnknownAttribute(const std::string& source, int line, std::string_view tag,
                                               std::string_view attribute)
{
    engine::Log::Error("{}:{}: {} has no field '{}'; the attribute is ignored", source, line, tag, attribute);
}

// Expects an object whose member has the same name as the key, as in {"X":[...]} under the key X.
// An absent key gives nullopt silently and an unusable text gives it with an error line; an empty
// list is a valid result.
std::optional<nlohmann::json> DataConfigManager::ReadStoredArray(std::string_view name)
{
    auto& store = engine::KeyValueStore::Shared();
    if (!store.HasKey(name)) return std::nullopt;
    const std::string text = store.GetString(name);
    // Has to come before the parse, while there is still only flat text and no nested value to
    // copy or free.
    if (NestingDepth(text) > MaxStoredDepth) {
        engine::Log::Error("The stored {} nests deeper than {} levels and is ignored: '{}'", name, MaxStoredDepth,
                           Excerpt(text));
        return std::nullopt;
    }
    // The false turns exceptions off, so invalid text comes back as a discarded value instead of
    // throwing.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        engine::Log::Error("The stored {} is not valid JSON and is ignored: '{}'", name, Excerpt(text));
        return std::nullopt;
    }
    const auto items = parsed.is_object() ? parsed.find(name) : parsed.end();
    // The order of these tests matters: items is dereferenced only once it is known to point at a
    // member.
    if (!parsed.is_object() || items == parsed.end() || !items->is_array()) {
        engine::Log::Error("The stored {} has no \"{}\" list and is ignored: '{}'", name, name, Excerpt(text));
        return std::nullopt;
    }
    // The list is copied out, because parsed ends with this call.
    return *items;
}

void DataConfigManager::StoreText(std::string_view name, const std::string& text)
{
    engine::KeyValueStore::Shared().SetString(name, text);
}

bool DataConfigManager::FromJson(const nlohmann::json& value, int& out)
{
    // Tested before the signed case, because is_number_integer is also true for unsigned values.
    // Read as signed, 18446744073709551615 would become -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(number);
        return true;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < INT_MIN || number > INT_MAX) return false;
        out = static_cast<int>(number);
        return true;
    }
    // A number stored as text follows the same rules as an XML attribute. A JSON number with a
    // fraction part, even 2.0, matches none of the cases and is refused.
    if (value.is_string()) {
        const auto number = StringToInt(value.get_ref<const std::string&>());
        if (number) out = *number;
        return number.has_value();
    }
    return false;
}

bool DataConfigManager::FromJson(const nlohmann::json& value, float& out)
{
    if (value.is_number()) {
        const double number = value.get<double>();
        // The bound lies just below the largest float, since converting a double outside the float
        // range is undefined. 1e39 is refused.
        if (!std::isfinite(number) || std::fabs(number) > 3.4e38) return false;
        out = static_cast<float>(number);
        return true;
    }
    if (value.is_string()) {
        const auto number = StringToFloat(value.get_ref<const std::string&>());
        if (number) out = *number;
        return number.has_value();
    }
    return false;
}

bool DataConfigManager::FromJson(const nlohmann::json& value, bool& out)
{
    if (value.is_boolean()) {
        out = value.get<bool>();
        return true;
    }
    // The words are accepted as text too, but the numbers 0 and 1 are not.
    if (value.is_string() && (value == "true" || value == "false")) {
        out = value == "true";
        return true;
    }
    return false;
}

bool DataConfigManager::FromJson(const nlohmann::json& value, std::string& out)
{
    // Numbers and booleans are not turned into text.
    if (!value.is_string()) return false;
    out = value.get<std::string>();
    return true;
}

bool DataConfigManager::FromJson(const nlohmann::json& value, std::vector<int>& out)
{
    if (!value.is_array()) return false;
    // Collected aside so that a failure leaves out untouched: [1,"2"] gives 1, 2, while [1,null]
    // changes nothing.
    std::vector<int> values;
    for (const nlohmann::json& item : value) {
        int number = 0;
        if (!FromJson(item, number)) return false;
        values.push_back(number);
    }
    out = std::move(values);
    return true;
}

// This and ReportBadStoredMember just write the error line; the caller has to do the ignoring that
// the message speaks of.
void DataConfigManager::ReportBadStoredRecord(std::string_view key, std::size_t index, const std::string& value)
{
    engine::Log::Error("The stored {} has '{}' at position {} instead of a record; it is ignored", key, Excerpt(value),
                       index);
}

void DataConfigManager::ReportBadStoredMember(std::string_view key, std::size_t index, std::string_view member,
                                              const std::string& value)
{
    engine::Log::Error("The stored {} has {} = '{}' in record {}, which is not of its type; it is ignored", key,
                       member, Excerpt(value), index);
}

} // namespace game
