#pragma once

#include "game/progression/ConfigFieldList.h"

namespace game {

// The saved part of one piece of equipment, as the "EquipDatas" text holds it.
struct EquipmentSaveData {
    int ID = 0;
    int Level = 0;

    static void DescribeConfig(ConfigFieldList<EquipmentSaveData>& fields)
    {
        fields.Field("ID", &EquipmentSaveData::ID).Field("Level", &EquipmentSaveData::Level);
    }
};

} // namespace game
