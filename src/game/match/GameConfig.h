#pragma once

#include <array>

namespace game {

// Game-wide values fixed for a run; only the fighter count changes, when a battle is configured.
class GameConfig {
public:
    static constexpr float standard_aspect = 1.7777778f;
    // Frames per second the game asks the platform for.
    static constexpr int targetFrameRate = 60;
    static constexpr int eachMapLevelCount = 20;
    static constexpr int eachLevelGoldReward = 1000;
    static constexpr int eachLevelTicketsReward = 1;
    static constexpr int eachNormalKillReward = 100;
    static constexpr int eachNormalHeadShotReward = 200;
    static constexpr int watchVideoRewardNum = 5000;
    static constexpr std::array<int, 5> dailyRewardMoney{3000, 6000, 10000, 15000, 20000};
    static constexpr float maxAccuracy = 5.0f;
    static constexpr float maxHeavyClipSize = 60.0f;
    static constexpr float maxZoom = 8.0f;
    // Fighters in a battle, identified 0 to currentPlayerCount - 1; the lower half is the player's side.
    static inline int currentPlayerCount = 8;
    static constexpr int soloKillWins = 15;

    // Gold for finishing a solo level: the base, and 500 a level more the first time it is won.
    static int EachLevelGoldReward(int level);
    // Tickets for finishing a solo level the first time, on every fifth level only.
    static int EachLevelTicketsReward(int level);
};

} // namespace game
