#pragma once

#include "game/progression/ConfigFieldList.h"

#include <string>
#include <vector>

namespace game {

// One piece of equipment as the table "DataConfig/EquipData" configures it, with the player's
// current level.
class EquipmentsDatas {
public:
    int equip_ID = 0;
    // 1 to 6: the column of EquipUIData's scale tables.
    int equip_type = 1;
    std::string equip_name;
    std::string equip_pic;
    float hero_defence = 0.0f;
    float hero_speed = 0.0f;
    float hero_damage = 0.0f;
    float hero_bullet = 0.0f;
    int MaxLevel = 0;
    // Level factor per level, 0 .. MaxLevel.
    std::vector<int> Value;
    // Gold for the step from level i to i + 1, 0 .. MaxLevel - 1.
    std::vector<int> Money;
    int Level = 0;

    static constexpr int TypeCount = 6;

    // Value[level]; 0 outside the table.
    int ValueAt(int level) const;
    // Money[level]; 0 at the highest level and outside the table.
    int MoneyAt(int level) const;
    bool IsMaxLevel() const { return Level >= MaxLevel; }

    // Puts right what the table got wrong, with an error line naming `source` and the value: a
    // type outside 1 to 6, a negative highest level, and a highest level that the Value and
    // Money lists do not cover (it is lowered to what they cover).
    void Validate(const std::string& source);

    static void DescribeConfig(ConfigFieldList<EquipmentsDatas>& fields);
};

} // namespace game
