#pragma once

#include "game/progression/ConfigFieldList.h"

namespace game {

// The saved part of one talent, as the "TalentDatas" text holds it.
struct TalentSaveData {
    int ID = 0;
    int Level = 0;
    bool Unlock = false;

    static void DescribeConfig(ConfigFieldList<TalentSaveData>& fields)
    {
        fields.Field("ID", &TalentSaveData::ID)
            .Field("Level", &TalentSaveData::Level)
            .Field("Unlock", &TalentSaveData::Unlock);
    }
};

} // namespace game
