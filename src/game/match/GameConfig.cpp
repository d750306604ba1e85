/*
 * Works out what finishing a solo level pays: winning level 4 for the first time gives 3000 gold
 * and 2 tickets.
 */
#include "game/match/GameConfig.h"

#include "game/match/GameConst.h"

namespace game {

int GameConfig::EachLevelGoldReward(int level)
{
    return eachLevelGoldReward + (GameConst::GetInstance().IsNewLevel() ? 500 * level : 0);
}

int GameConfig::EachLevelTicketsReward(int level)
{
    if (!GameConst::GetInstance().IsNewLevel() || (level + 1) % 5 != 0) return 0;
    return (level + 1) / 5 + eachLevelTicketsReward;
}

} // namespace game
