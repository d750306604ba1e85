#pragma once

#include "engine/core/Log.h"
#include "game/progression/ConfigFieldList.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// Reads the authored configuration tables (XML under "DataConfig/") and reads and writes the
// JSON save texts of equipment and talents. A record type lists its fields with a static
// DescribeConfig(ConfigFieldList<Record>&).
//
// Nothing here throws or crashes on bad input: a missing or broken table, an attribute that does
// not hold its type, a stored text that is not the expected JSON, each gives one error line that
// names the file or key and the value, and the field keeps its default.
class DataConfigManager {
public:
    // One record element of a table: its line in the file and its attributes in document order.
    struct XmlRecord {
        int line = 0;
        std::vector<std::pair<std::string, std::string>> attributes;
    };

    // The records of "DataConfig/<name>.xml": one per element `tag` directly under the root
    // element `root`, in document order. Comments, text and other elements make no record.
    template <class Record>
    static std::vector<Record> ParseXmlData(std::string_view name, std::string_view root, std::string_view tag)
    {
        const std::string source = TablePath(name);
        std::vector<Record> records;
        for (const XmlRecord& element : ReadXmlRecords(name, root, tag)) {
            Record record;
            for (const auto& attribute : element.attributes) {
                const auto* entry = FindField<Record>(attribute.first);
                if (!entry) {
                    ReportUnknownAttribute(source, element.line, tag, attribute.first);
                    continue;
                }
                std::visit(
                    [&](auto member) {
                        FillFromText(record.*member, attribute.second, source, element.line, tag, attribute.first);
                    },
                    entry->member);
            }
            records.push_back(std::move(record));
        }
        return records;
    }

    // A table's records, each checked by its own Validate, with ids used twice reported: a later
    // record can't be looked up by its id.
    template <class Record, class Id>
    static std::vector<Record> ParseValidatedXml(std::string_view name, std::string_view root, std::string_view tag,
                                                 Id Record::*id, std::string_view idName, std::string_view what)
    {
        const std::string source = TablePath(name);
        std::vector<Record> records = ParseXmlData<Record>(name, root, tag);
        for (std::size_t i = 0; i < records.size(); ++i) {
            records[i].Validate(source);
            for (std::size_t j = 0; j < i; ++j)
                if (records[j].*id == records[i].*id)
                    engine::Log::Error("{}: {} {} is used twice; the second {} cannot be looked up by it", source,
                                       idName, records[i].*id, what);
        }
        return records;
    }

    // Whether a table's stored levels are to be read rather than started afresh: always after the
    // first start, and at the first start when levels were already stored (a save restored before
    // it). Marks the data as initialised.
    static bool TakeStoredLevels(std::string_view initKey, std::string_view saveKey);

    // The records stored under the key `name` as {"<name>":[{...},...]}; empty when the key is
    // absent or its text is not of that form. Members of the wrong type keep their defaults;
    // unknown members are ignored.
    template <class Record>
    static std::vector<Record> ParseJson(std::string_view name)
    {
        std::vector<Record> records;
        const std::optional<nlohmann::json> items = ReadStoredArray(name);
        if (!items) return records;
        for (std::size_t i = 0; i < items->size(); ++i) {
            const nlohmann::json& item = (*items)[i];
            if (!item.is_object()) {
                ReportBadStoredRecord(name, i, item.dump());
                continue;
            }
            Record record;
            for (const auto& entry : ConfigFieldList<Record>::Of().entries()) {
                const auto member = item.find(entry.name);
                if (member == item.end()) continue;
                std::visit(
                    [&](auto field) {
                        if (!FromJson(*member, record.*field)) ReportBadStoredMember(name, i, entry.name, member->dump());
                    },
                    entry.member);
            }
            records.push_back(std::move(record));
        }
        return records;
    }

    // Stores `list` under the key `name` as {"<name>":[{...},...]}, fields in declaration order,
    // with no blanks.
    template <class Record>
    static void SaveToJson(std::string_view name, const std::vector<Record>& list)
    {
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const Record& record : list) {
            nlohmann::ordered_json item = nlohmann::ordered_json::object();
            for (const auto& entry : ConfigFieldList<Record>::Of().entries())
                std::visit([&](auto field) { item[entry.name] = record.*field; }, entry.member);
            items.push_back(std::move(item));
        }
        nlohmann::ordered_json root = nlohmann::ordered_json::object();
        root[std::string(name)] = std::move(items);
        StoreText(name, root.dump());
    }

    // Comma-separated whole numbers ("0,50,120"); blanks around the numbers are allowed, an empty
    // text is an empty list. Nothing when any part is not a whole number.
    static std::optional<std::vector<int>> StringToArray(std::string_view text);
    // Parsed the same way on every device, whatever its locale.
    static std::optional<int> StringToInt(std::string_view text);
    static std::optional<float> StringToFloat(std::string_view text);

    // "DataConfig/<name>.xml"
    static std::string TablePath(std::string_view name);

private:
    static std::vector<XmlRecord> ReadXmlRecords(std::string_view name, std::string_view root, std::string_view tag);
    static std::optional<nlohmann::json> ReadStoredArray(std::string_view name);
    static void StoreText(std::string_view name, const std::string& text);

    template <class Record>
    static const typename ConfigFieldList<Record>::Entry* FindField(std::string_view name)
    {
        for (const auto& entry : ConfigFieldList<Record>::Of().entries())
            if (entry.name == name) return &entry;
        return nullptr;
    }

    static void FillFromText(int& out, const std::string& text, const std::string& source, int line,
                             std::string_view tag, std::string_view attribute);
    static void FillFromText(float& out, const std::string& text, const std::string& source, int line,
                             std::string_view tag, std::string_view attribute);
    static void FillFromText(bool& out, const std::string& text, const std::string& source, int line,
                             std::string_view tag, std::string_view attribute);
    static void FillFromText(std::string& out, const std::string& text, const std::string& source, int line,
                             std::string_view tag, std::string_view attribute);
    static void FillFromText(std::vector<int>& out, const std::string& text, const std::string& source, int line,
                             std::string_view tag, std::string_view attribute);

    static bool FromJson(const nlohmann::json& value, int& out);
    static bool FromJson(const nlohmann::json& value, float& out);
    static bool FromJson(const nlohmann::json& value, bool& out);
    static bool FromJson(const nlohmann::json& value, std::string& out);
    static bool FromJson(const nlohmann::json& value, std::vector<int>& out);

    static void ReportUnknownAttribute(const std::string& source, int line, std::string_view tag,
                                       std::string_view attribute);
    static void ReportBadStoredRecord(std::string_view key, std::size_t index, const std::string& value);
    static void ReportBadStoredMember(std::string_view key, std::size_t index, std::string_view member,
                                      const std::string& value);
};

} // namespace game
