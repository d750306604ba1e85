#pragma once

#include "game/progression/ConfigFieldList.h"

#include <string>
#include <vector>

namespace game {

// One talent as the table "DataConfig/TalentData" configures it, with the player's level and
// unlock. Its strength at a level is Value[level] in ten-thousandths (1000 is 10 %), and it acts
// only while unlocked.
class TalentData {
public:
    int ID = 0;
    std::string Name;
    std::string Describe;
    std::string Icon;
    int Root = 0;
    int Tier = 0;
    int Index = 0;
    int RequirePoints = 0;
    int MaxLevel = 0;
    // A kind code of the table; nothing depends on it.
    int Type = 0;
    std::vector<int> Value;
    int Level = 0;
    bool Unlock = false;

    static constexpr int TierCount = 5;

    // Value[level]; 0 outside the table.
    int ValueAt(int level) const;
    // Value[Level], whether unlocked or not (the talent window shows it either way).
    int CurrentValue() const { return ValueAt(Level); }
    bool IsMaxLevel() const { return Level >= MaxLevel; }

    // 1 + Value[Level] x 0.0001 while unlocked, else 1: for what the talent increases.
    float IncreaseFactor() const;
    // 1 - Value[Level] x 0.0001 while unlocked, else 1: for what it reduces (zoom, shot time).
    float ReductionFactor() const;
    // trunc(amount x IncreaseFactor()), worked out exactly: in floating point 100 x 1.15 comes
    // out just below 115.
    int ApplyIncrease(int amount) const;
    // The chance roll of the chance talents: a whole number from 1 to 2 x Level + 99, a success
    // from 101 on; never while locked.
    bool RollChance() const;

    // Puts right what the table got wrong, with an error line naming `source` and the value: a
    // negative highest level, one the Value list does not cover, and a tier outside 1 to 5.
    void Validate(const std::string& source);

    static void DescribeConfig(ConfigFieldList<TalentData>& fields);
};

} // namespace game
