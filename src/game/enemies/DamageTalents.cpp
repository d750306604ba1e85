#include "game/enemies/DamageTalents.h"

#include "game/progression/TalentLoader.h"

#include <cmath>

namespace game {

float DamageTalents::HeadShot(float damage)
{
    // Whole damage goes through the loader's exact rule (100 x 1.15 is 115, not 114.99...).
    if (damage == std::trunc(damage) && std::abs(damage) < 1e9f)
        return static_cast<float>(TalentLoader::ApplyIncrease(headShotTalent, static_cast<int>(damage)));
    return std::trunc(damage * TalentLoader::IncreaseFactor(headShotTalent));
}

float DamageTalents::Critical(float damage)
{
    const TalentData* talent = TalentLoader::GetTalentData(criticalTalent);
    return talent && talent->RollChance() ? damage + criticalBonus : damage;
}

} // namespace game
