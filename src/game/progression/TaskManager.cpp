/*
 * Keeps ten running counts in memory and mirrors each one in the key-value store. The single
 * instance loads them all when it is first asked for; after that, SaveTaskCount adds to one field
 * and stores the new total. Counter ties a TaskType to its field and its stored key, so loading
 * and saving cannot disagree about either.
 */
#include "game/progression/TaskManager.h"

#include "engine/store/KeyValueStore.h"

namespace game {

TaskManager& TaskManager::Instance()
{
    static TaskManager manager;
    return manager;
}

TaskManager::TaskManager()
{
    LoadTaskCount();
}

int* TaskManager::Counter(TaskType type, const char*& key)
{
    switch (type) {
    case TaskType::GamePlayCount: key = "gamePlayCount"; return &gamePlayCount;
    case TaskType::GameTeamPlayCount: key = "gameTeamPlayCount"; return &gameTeamPlayCount;
    case TaskType::GameSoloPlayCount: key = "gameSoloPlayCount"; return &gameSoloPlayCount;
    case TaskType::GameWinCount: key = "gameWinCount"; return &gameWinCount;
    case TaskType::WeaponUpgradeCount: key = "weaponUpgradeCount"; return &weaponUpgradeCount;
    case TaskType::KillCount: key = "killCount"; return &killCount;
    case TaskType::HeadShotCount: key = "headShotCount"; return &headShotCount;
    case TaskType::LuckDrawCount: key = "luckDrawCount"; return &luckDrawCount;
    case TaskType::ChangeTeamCount: key = "changeTeamCount"; return &changeTeamCount;
    case TaskType::RewardWatchCount: key = "rewardWatchCount"; return &rewardWatchCount;
    }
    // A value outside the enum leaves key untouched; SaveTaskCount then returns without storing
    // anything.
    return nullptr;
}

void TaskManager::SaveTaskCount(TaskType type, int num)
{
    const char* key = nullptr;
    int* counter = Counter(type, key);
    if (!counter) return;
    *counter += num;
    engine::KeyValueStore::Shared().SetInt(key, *counter);
}

void TaskManager::LoadTaskCount()
{
    // The pointer is used untested here, so each value from 0 to RewardWatchCount needs a case in
    // Counter.
    for (int value = 0; value <= static_cast<int>(TaskType::RewardWatchCount); ++value) {
        const char* key = nullptr;
        int* counter = Counter(static_cast<TaskType>(value), key);
        *counter = engine::KeyValueStore::Shared().GetInt(key, 0);
    }
}

} // namespace game
