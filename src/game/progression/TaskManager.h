#pragma once

#include "game/progression/TaskType.h"

namespace game {

// The daily task counters, each kept in the archive under its own key.
class TaskManager {
public:
    static TaskManager& Instance();

    int gamePlayCount = 0;
    int gameTeamPlayCount = 0;
    int gameSoloPlayCount = 0;
    int gameWinCount = 0;
    int weaponUpgradeCount = 0;
    int killCount = 0;
    int headShotCount = 0;
    int luckDrawCount = 0;
    int changeTeamCount = 0;
    int rewardWatchCount = 0;

    void SaveTaskCount(TaskType type, int num);
    void LoadTaskCount();

private:
    TaskManager();
    int* Counter(TaskType type, const char*& key);
};

} // namespace game
