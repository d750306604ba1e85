#pragma once

#include "game/progression/TalentCost.h"
#include "game/progression/TalentData.h"
#include "game/progression/TalentSaveData.h"

#include <vector>

namespace game {

// The talents and their price list, in table order, with the player's levels and unlocks. Loaded
// on first use from "DataConfig/TalentData", "DataConfig/TalentCost" and the archive's
// "TalentDatas" text. Every bought level is a talent point of its tree; the price of the next
// level depends only on how many points the tree has.
class TalentLoader {
public:
    static constexpr const char* TalentTable = "TalentData";
    static constexpr const char* TalentRoot = "TalentDatas";
    static constexpr const char* CostTable = "TalentCost";
    static constexpr const char* CostRoot = "TalentCosts";
    static constexpr const char* SaveKey = "TalentDatas";
    static constexpr const char* InitKey = "InitTalentData";

    TalentLoader() = delete;

    // Loads the tables and the levels again (first use does it by itself). The first run on an
    // installation unlocks the tier-1 talents and saves; later runs read the saved levels and
    // write nothing.
    static void init();
    // Takes levels and unlocks from the saved text, matched by ID; a talent the text does not
    // hold starts at level 0, locked. A level outside 0 .. MaxLevel is clamped with an error line.
    // Talents whose required points the tree has reached are unlocked, as buying would have.
    static void read();
    // Writes levels and unlocks and raises the archive's data version.
    static void save();

    static std::vector<TalentData>& Talents();
    static const std::vector<TalentCost>& Costs();
    static std::vector<TalentData*> GetTalentTree(int root);
    // The first talent with that ID; nullptr when there is none.
    static TalentData* GetTalentData(int id);
    static TalentData* GetTalentData(int root, int tier, int index);
    // Levels bought in the tree (tier 0) or in one tier.
    static int GetCurrentPoints(int root, int tier);
    // Highest levels added up, likewise.
    static int GetTotalPoints(int root, int tier);
    // Tiers 1 to 5 only; any other tier is an error and gives 0 / false.
    static int GetUnlockNeedPoints(int root, int tier);
    static bool isTierUnlocked(int root, int tier);
    // Gold for the talent point numbered `level`; 0 when the price list has no such step.
    static int GetTalentCost(int level);
    // Gold for the tree's next level; 0 once every talent of the tree is at its highest level.
    static int GetUpgradeCost(int root);
    // One level up, then every talent of the tree whose required points are reached unlocks, and
    // all is saved. Refused (false, nothing changed) for an unknown, locked or fully levelled
    // talent. The gold is the caller's business.
    static bool Upgrade(int id);

    // The factors the match applies for talent `id`; 1 when it is missing or locked.
    static float IncreaseFactor(int id);
    static float ReductionFactor(int id);
    // trunc(amount x (1 + value x 0.0001)), exactly; the amount itself when missing or locked.
    static int ApplyIncrease(int id, int amount);

private:
    static void EnsureInit();
    static void UnlockReached(int root);
    static bool IsTierInRange(int tier);

    static inline std::vector<TalentData> talents;
    static inline std::vector<TalentCost> costs;
    static inline std::vector<TalentSaveData> SaveDatas;
    static inline bool initialised = false;
};

} // namespace game
