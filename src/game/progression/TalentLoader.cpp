/*
 * Holds the talent table and price list, loads them on first use, restores or starts the player's
 * levels, and applies upgrades. The accessors go through EnsureInit, so callers need no set-up
 * call. Levels and unlocks live in the shared talents list; SaveDatas is only the form they take
 * on the way to and from the stored text. Spent points are not stored but summed from the levels
 * of a tree, and they decide both what unlocks and what the next point costs.
 */
#include "game/progression/TalentLoader.h"

#include "engine/core/Log.h"
#include "game/progression/DataConfigManager.h"
#include "game/services/GamePlayData.h"

#include <algorithm>

namespace game {

void TalentLoader::EnsureInit()
{
    if (!initialised) init();
}

void TalentLoader::init()
{
    // Set before the loading, because read() and save() call EnsureInit themselves and would
    // otherwise enter init() again without end.
    initialised = true;
    talents = DataConfigManager::ParseValidatedXml(TalentTable, TalentRoot, TalentTable, &TalentData::ID, "talent ID",
                                                   "talent");
    costs = DataConfigManager::ParseXmlData<TalentCost>(CostTable, CostRoot, CostTable);
    if (DataConfigManager::TakeStoredLevels(InitKey, SaveKey)) {
        read();
        return;
    }
    // A fresh start discards any Level or Unlock the table gave and opens the first tier alone.
    for (TalentData& talent : talents) {
        talent.Level = 0;
        talent.Unlock = talent.Tier == 1;
    }
    save();
}

void TalentLoader::read()
{
    EnsureInit();
    SaveDatas = DataConfigManager::ParseJson<TalentSaveData>(SaveKey);
    for (TalentData& talent : talents) {
        // The first stored record with the ID wins. Stored IDs that the table lacks are passed
        // over, and the next save drops them.
        const auto saved = std::find_if(SaveDatas.begin(), SaveDatas.end(),
                                        [&](const TalentSaveData& record) { return record.ID == talent.ID; });
        // Reset first, so that a talent without a stored record does not keep the table's values
        // or those of an earlier read.
        talent.Level = 0;
        talent.Unlock = false;
        if (saved == SaveDatas.end()) continue;
        talent.Unlock = saved->Unlock;
        // The clamp matters when the table's MaxLevel has dropped below a stored level: a stored 7
        // with MaxLevel 5 becomes 5.
        talent.Level = std::clamp(saved->Level, 0, talent.MaxLevel);
        if (talent.Level != saved->Level)
            engine::Log::Error("The stored {} gives talent {} the level {}, outside 0 to {}; {} is used", SaveKey,
                               talent.ID, saved->Level, talent.MaxLevel, talent.Level);
    }
    // A damaged or partial text must not lock the player out of talents the tree's points pay
    // for, the first tier above all: a locked talent can never be bought.
    std::vector<int> roots;
    for (const TalentData& talent : talents)
        if (std::find(roots.begin(), roots.end(), talent.Root) == roots.end()) roots.push_back(talent.Root);
    // This has to follow the loop above, since the points of a tree are complete only once all its
    // levels are restored.
    for (const int root : roots) UnlockReached(root);
}

void TalentLoader::save()
{
    EnsureInit();
    SaveDatas.clear();
    // Rebuilt from the talents each time, in table order, so the stored text holds one record per
    // talent.
    for (const TalentData& talent : talents) SaveDatas.push_back({talent.ID, talent.Level, talent.Unlock});
    DataConfigManager::SaveToJson(SaveKey, SaveDatas);
    GamePlayData::AddLocalDataVersion();
}

std::vector<TalentData>& TalentLoader::Talents()
{
    EnsureInit();
    // The reference is to the live list: changes to Level or Unlock take effect at once but are
    // stored only by save().
    return talents;
}

const std::vector<TalentCost>& TalentLoader::Costs()
{
    EnsureInit();
    return costs;
}

std::vector<TalentData*> TalentLoader::GetTalentTree(int root)
{
    std::vector<TalentData*> tree;
    for (TalentData& talent : Talents())
        if (talent.Root == root) tree.push_back(&talent);
    // The pointers lead into the shared talents list, so they hold only while that list is not
    // replaced or resized. A root without talents gives an empty tree.
    return tree;
}

TalentData* TalentLoader::GetTalentData(int id)
{
    for (TalentData& talent : Talents())
        if (talent.ID == id) return &talent;
    return nullptr;
}

TalentData* TalentLoader::GetTalentData(int root, int tier, int index)
{
    for (TalentData& talent : Talents())
        if (talent.Root == root && talent.Tier == tier && talent.Index == index) return &talent;
    return nullptr;
}

int TalentLoader::GetCurrentPoints(int root, int tier)
{
    int points = 0;
    // Tier 0 stands for the whole tree; any other number counts that tier alone.
    for (const TalentData* talent : GetTalentTree(root))
        if (tier == 0 || talent->Tier == tier) points += talent->Level;
    return points;
}

int TalentLoader::GetTotalPoints(int root, int tier)
{
    int points = 0;
    for (const TalentData* talent : GetTalentTree(root))
        if (tier == 0 || talent->Tier == tier) points += talent->MaxLevel;
    return points;
}

bool TalentLoader::IsTierInRange(int tier)
{
    if (tier >= 1 && tier <= TalentData::TierCount) return true;
    engine::Log::Error("序号错误: tier {} is not 1 to {}", tier, TalentData::TierCount);
    return false;
}

int TalentLoader::GetUnlockNeedPoints(int root, int tier)
{
    if (!IsTierInRange(tier)) return 0;
    // The talent at Index 1 stands for its whole tier. If the tier has none, the need is 0 here,
    // while isTierUnlocked reports the tier as locked.
    const TalentData* first = GetTalentData(root, tier, 1);
    return first ? first->RequirePoints : 0;
}

bool TalentLoader::isTierUnlocked(int root, int tier)
{
    if (!IsTierInRange(tier)) return false;
    const TalentData* first = GetTalentData(root, tier, 1);
    return first && first->Unlock;
}

int TalentLoader::GetTalentCost(int level)
{
    for (const TalentCost& step : Costs())
        if (step.Level == level) return step.Cost;
    // A step missing from the price list costs 0, the same answer GetUpgradeCost gives for a full
    // tree.
    return 0;
}

int TalentLoader::GetUpgradeCost(int root)
{
    const int points = GetCurrentPoints(root, 0);
    // The price follows the points spent in the tree, not the level of one talent: with 7 points
    // spent, the next costs the step numbered 8.
    return points < GetTotalPoints(root, 0) ? GetTalentCost(points + 1) : 0;
}

void TalentLoader::UnlockReached(int root)
{
    const int points = GetCurrentPoints(root, 0);
    // Unlocks are only ever added here, never taken back. Reaching the need exactly is enough: 5
    // points open a talent that requires 5.
    for (TalentData* talent : GetTalentTree(root))
        if (talent->RequirePoints <= points) talent->Unlock = true;
}

// Raises one talent by a level. Gold is neither checked nor taken here, and GetUpgradeCost has to
// be read beforehand, since afterwards it gives the price of the following point.
bool TalentLoader::Upgrade(int id)
{
    TalentData* talent = GetTalentData(id);
    if (!talent) {
        engine::Log::Error("No talent has the ID {}; nothing is upgraded", id);
        return false;
    }
    if (!talent->Unlock || talent->IsMaxLevel()) {
        engine::Log::Error("Talent {} is {}; the upgrade is refused", id,
                           talent->Unlock ? "at its highest level" : "locked");
        return false;
    }
    talent->Level += 1;
    // The new level must be counted before unlocking, and the unlocks made before saving, so that
    // the stored text holds both.
    UnlockReached(talent->Root);
    save();
    return true;
}

float TalentLoader::IncreaseFactor(int id)
{
    const TalentData* talent = GetTalentData(id);
    // An unknown ID acts like a locked talent: factor 1, which changes nothing.
    return talent ? talent->IncreaseFactor() : 1.0f;
}

float TalentLoader::ReductionFactor(int id)
{
    const TalentData* talent = GetTalentData(id);
    return talent ? talent->ReductionFactor() : 1.0f;
}

int TalentLoader::ApplyIncrease(int id, int amount)
{
    const TalentData* talent = GetTalentData(id);
    // With an unknown ID the amount comes back unchanged.
    return talent ? talent->ApplyIncrease(amount) : amount;
}

} // namespace game
