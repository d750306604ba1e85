#pragma once

#include "engine/core/Log.h"
#include "engine/data/FieldList.h"
#include "engine/data/JsonError.h"
#include "engine/data/JsonReader.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Resources.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace game {

// Reads an authored catalogue: a JSON file holding a list of described records, in catalogue
// order. The order is what numbers the records, so a file with any mistake is not half used: the
// error line names the file, line, record and field, and the catalogue comes back empty.
template <class Record>
class CatalogueLoader {
public:
    static std::vector<Record> Load(std::string_view path)
    {
        const auto text = engine::Resources::ReadText(path);
        if (!text) {
            engine::Log::Error("The catalogue {} is missing; it has no records", path);
            return {};
        }
        try {
            engine::LoadContext context{std::string(path)};
            const engine::JsonValue document = engine::JsonReader::Parse(*text, path);
            if (!document.IsArray()) context.FailExpected(document, "a list of records");
            const std::vector<engine::FieldInfo> fields = engine::DescribeFields<Record>();
            std::vector<Record> records(document.size());
            for (std::size_t i = 0; i < records.size(); ++i) {
                const engine::JsonValue& item = document.items()[i];
                auto recordScope = context.ObjectScope(fmt::format("record {}", i));
                if (!item.IsObject()) context.FailExpected(item, "a record");
                for (const auto& [key, value] : item.members()) {
                    auto fieldScope = context.FieldScope(key);
                    const engine::FieldInfo* field = nullptr;
                    for (const engine::FieldInfo& candidate : fields)
                        if (candidate.name == key) field = &candidate;
                    if (!field) context.Fail(value, "unknown field");
                    field->read(&records[i], value, context);
                }
            }
            return records;
        } catch (const engine::JsonError& error) {
            engine::Log::Error("{}; the catalogue is not loaded", error.what());
            return {};
        }
    }
};

} // namespace game
