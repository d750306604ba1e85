#pragma once

#include <string>
#include <variant>
#include <vector>

namespace game {

// The fields of a configuration or save record under the names its XML attributes and JSON
// members carry, in declaration order (the order the save texts are written in).
//
//     static void DescribeConfig(ConfigFieldList<TalentCost>& fields)
//     {
//         fields.Field("Level", &TalentCost::Level).Field("Cost", &TalentCost::Cost);
//     }
template <class Record>
class ConfigFieldList {
public:
    using Member = std::variant<int Record::*, float Record::*, bool Record::*, std::string Record::*,
                                std::vector<int> Record::*>;
    struct Entry {
        std::string name;
        Member member;
    };

    ConfigFieldList& Field(std::string name, Member member)
    {
        entries_.push_back(Entry{std::move(name), member});
        return *this;
    }

    const std::vector<Entry>& entries() const { return entries_; }

    static const ConfigFieldList& Of()
    {
        static const ConfigFieldList fields = [] {
            ConfigFieldList list;
            Record::DescribeConfig(list);
            return list;
        }();
        return fields;
    }

private:
    std::vector<Entry> entries_;
};

} // namespace game
