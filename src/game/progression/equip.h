#pragma once

#include "game/progression/EquipmentSaveData.h"
#include "game/progression/EquipmentsDatas.h"

#include <vector>

namespace game {

// The six pieces of equipment, in table order, with the player's levels. Loaded on first use
// from "DataConfig/EquipData" and the archive's "EquipDatas" text.
class equip {
public:
    static constexpr const char* TableName = "EquipData";
    static constexpr const char* TableRoot = "EquipDatas";
    static constexpr const char* TableTag = "EquipData";
    static constexpr const char* SaveKey = "EquipDatas";
    static constexpr const char* InitKey = "InitEquipData";

    equip() = delete;

    // Loads the table and the levels again (first use does it by itself). The first run on an
    // installation starts every piece at level 0 and saves; later runs read the saved levels and
    // write nothing.
    static void init();
    // Takes the levels from the saved text, matched by ID; a piece the text does not hold starts
    // at 0, a level outside 0 .. MaxLevel is clamped with an error line.
    static void read();
    // Writes the levels and raises the archive's data version.
    static void save();

    static std::vector<EquipmentsDatas>& Equips();
    // The piece with that equip_ID; nullptr when there is none.
    static EquipmentsDatas* GetEquipData(int id);
    // One level up and saved. Refused (false, nothing changed) for an unknown id or a piece at
    // its highest level.
    static bool Upgrade(int id);

private:
    static void EnsureInit();

    static inline std::vector<EquipmentsDatas> equipts;
    static inline std::vector<EquipmentSaveData> SaveDatas;
    static inline bool initialised = false;
};

} // namespace game
