/*
 * Numbers the counters from 0 without gaps, which TaskManager relies on when it loads them by
 * looping.
 */
#pragma once

namespace game {

// The daily task counters.
enum class TaskType {
    GamePlayCount = 0,
    GameTeamPlayCount = 1,
    GameSoloPlayCount = 2,
    GameWinCount = 3,
    WeaponUpgradeCount = 4,
    KillCount = 5,
    HeadShotCount = 6,
    LuckDrawCount = 7,
    ChangeTeamCount = 8,
    RewardWatchCount = 9,
};

} // namespace game
