#pragma once

#include "game/progression/ConfigFieldList.h"

namespace game {

// One step of the talent price list: the gold for the talent point numbered Level (from 1),
// whichever talent it goes to.
struct TalentCost {
    int Level = 0;
    int Cost = 0;

    static void DescribeConfig(ConfigFieldList<TalentCost>& fields)
    {
        fields.Field("Level", &TalentCost::Level).Field("Cost", &TalentCost::Cost);
    }
};

} // namespace game
