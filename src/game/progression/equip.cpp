/*
 * Holds the equipment table together with the player's levels and keeps the levels stored as JSON.
 * The public entry points go through EnsureInit, so the first use of any of them parses the table
 * and then either reads the saved levels or stores zeros. GetEquipData finds a piece, and Upgrade
 * raises its level and saves at once.
 */
#include "game/progression/equip.h"

#include "engine/core/Log.h"
#include "game/progression/DataConfigManager.h"
#include "game/services/GamePlayData.h"

#include <algorithm>

namespace game {

void equip::EnsureInit()
{
    if (!initialised) init();
}

void equip::init()
{
    // Set before the work starts, because read and save call EnsureInit themselves and would
    // otherwise enter init again without end.
    initialised = true;
    equipts = DataConfigManager::ParseValidatedXml(TableName, TableRoot, TableTag, &EquipmentsDatas::equip_ID,
                                                   "equip_ID", "piece");
    if (DataConfigManager::TakeStoredLevels(InitKey, SaveKey)) {
        read();
        return;
    }
    for (EquipmentsDatas& piece : equipts) piece.Level = 0;
    save();
}

void equip::read()
{
    EnsureInit();
    SaveDatas = DataConfigManager::ParseJson<EquipmentSaveData>(SaveKey);
    for (EquipmentsDatas& piece : equipts) {
        const auto saved = std::find_if(SaveDatas.begin(), SaveDatas.end(),
                                        [&](const EquipmentSaveData& record) { return record.ID == piece.equip_ID; });
        // Cleared first, so a repeated read does not keep an old level for a piece missing from
        // the text.
        piece.Level = 0;
        if (saved == SaveDatas.end()) continue;
        piece.Level = std::clamp(saved->Level, 0, piece.MaxLevel);
        if (piece.Level != saved->Level)
            engine::Log::Error("The stored {} gives equipment {} the level {}, outside 0 to {}; {} is used", SaveKey,
                               piece.equip_ID, saved->Level, piece.MaxLevel, piece.Level);
    }
}

void equip::save()
{
    EnsureInit();
    // The list is rebuilt from the table, so saved entries whose ID the table no longer has are
    // dropped here.
    SaveDatas.clear();
    for (const EquipmentsDatas& piece : equipts) SaveDatas.push_back({piece.equip_ID, piece.Level});
    DataConfigManager::SaveToJson(SaveKey, SaveDatas);
    GamePlayData::AddLocalDataVersion();
}

std::vector<EquipmentsDatas>& equip::Equips()
{
    EnsureInit();
    // Levels changed through this reference stay in memory until save is called.
    return equipts;
}

EquipmentsDatas* equip::GetEquipData(int id)
{
    EnsureInit();
    const auto found =
        std::find_if(equipts.begin(), equipts.end(), [id](const EquipmentsDatas& piece) { return piece.equip_ID == id; });
    // The pointer leads into the vector, so it must not be kept across a call to init, which
    // replaces the contents.
    return found == equipts.end() ? nullptr : &*found;
}

bool equip::Upgrade(int id)
{
    EquipmentsDatas* piece = GetEquipData(id);
    if (!piece) {
        engine::Log::Error("No equipment has the id {}; nothing is upgraded", id);
        return false;
    }
    if (piece->IsMaxLevel()) {
        engine::Log::Error("Equipment {} is at its highest level {}; the upgrade is refused", id, piece->MaxLevel);
        return false;
    }
    piece->Level += 1;
    save();
    return true;
}

} // namespace game
