/*
 * Looks up a piece's level factor and upgrade price, repairs its configured values and names its
 * fields for the table reader. The reader fills a record through the field list first, and
 * Validate then corrects it in place. Validate has to come before any bonus is worked out, because
 * EquipUIData clamps levels to 0 .. MaxLevel and a negative MaxLevel would break that range.
 */
#include "game/progression/EquipmentsDatas.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace game {

int EquipmentsDatas::ValueAt(int level) const
{
    if (level < 0 || static_cast<std::size_t>(level) >= Value.size()) return 0;
    return Value[static_cast<std::size_t>(level)];
}

int EquipmentsDatas::MoneyAt(int level) const
{
    // The MaxLevel test hides surplus prices: with MaxLevel 3 and five Money entries, level 3
    // still costs 0.
    if (level < 0 || level >= MaxLevel || static_cast<std::size_t>(level) >= Money.size()) return 0;
    return Money[static_cast<std::size_t>(level)];
}

void EquipmentsDatas::Validate(const std::string& source)
{
    if (equip_type < 1 || equip_type > TypeCount) {
        const int clamped = std::clamp(equip_type, 1, TypeCount);
        engine::Log::Error("{}: equipment {} has equip_type {}; types are 1 to {}, {} is used", source, equip_ID,
                           equip_type, TypeCount, clamped);
        equip_type = clamped;
    }
    if (MaxLevel < 0) {
        engine::Log::Error("{}: equipment {} has MaxLevel {}; 0 is used", source, equip_ID, MaxLevel);
        MaxLevel = 0;
    }
    // Levels 0 .. MaxLevel need MaxLevel + 1 factors but only MaxLevel prices, so four Value and
    // two Money entries cover min(3, 2) = 2. Casting before subtracting makes an empty Value list
    // give -1 instead of wrapping round.
    const int covered = std::min(static_cast<int>(Value.size()) - 1, static_cast<int>(Money.size()));
    if (MaxLevel > covered) {
        // When covered is -1, even MaxLevel 0 is reported, and it stays 0.
        const int lowered = std::max(covered, 0);
        engine::Log::Error("{}: equipment {} has MaxLevel {} but {} Value and {} Money entries; MaxLevel {} is used",
                           source, equip_ID, MaxLevel, Value.size(), Money.size(), lowered);
        MaxLevel = lowered;
    }
    for (int& cost : Money) {
        if (cost >= 0) continue;
        engine::Log::Error("{}: equipment {} has the upgrade cost {}; 0 is used", source, equip_ID, cost);
        cost = 0;
    }
}

void EquipmentsDatas::DescribeConfig(ConfigFieldList<EquipmentsDatas>& fields)
{
    // The strings are compared exactly with the table's attribute names; an attribute without a
    // match is reported and skipped.
    fields.Field("equip_ID", &EquipmentsDatas::equip_ID)
        .Field("equip_type", &EquipmentsDatas::equip_type)
        .Field("equip_name", &EquipmentsDatas::equip_name)
        .Field("equip_pic", &EquipmentsDatas::equip_pic)
        .Field("hero_defence", &EquipmentsDatas::hero_defence)
        .Field("hero_speed", &EquipmentsDatas::hero_speed)
        .Field("hero_damage", &EquipmentsDatas::hero_damage)
        .Field("hero_bullet", &EquipmentsDatas::hero_bullet)
        .Field("MaxLevel", &EquipmentsDatas::MaxLevel)
        .Field("Value", &EquipmentsDatas::Value)
        .Field("Money", &EquipmentsDatas::Money)
        .Field("Level", &EquipmentsDatas::Level);
}

} // namespace game
