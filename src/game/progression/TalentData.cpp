/*
 * Turns a talent's level into the factors, scaled amounts and chance rolls that gameplay uses, and
 * checks its configured values. The effects give a neutral result while the talent is locked, so
 * callers need not test Unlock themselves. The factors and ApplyIncrease go through CurrentValue,
 * whereas the chance roll depends on Level alone.
 */
#include "game/progression/TalentData.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace game {

int TalentData::ValueAt(int level) const
{
    if (level < 0 || static_cast<std::size_t>(level) >= Value.size()) return 0;
    return Value[static_cast<std::size_t>(level)];
}

float TalentData::IncreaseFactor() const
{
    return Unlock ? static_cast<float>(1.0 + CurrentValue() / 10000.0) : 1.0f;
}

float TalentData::ReductionFactor() const
{
    // A value of 2000 gives 1 - 0.2 = 0.8.
    return Unlock ? static_cast<float>(1.0 - CurrentValue() / 10000.0) : 1.0f;
}

int TalentData::ApplyIncrease(int amount) const
{
    if (!Unlock) return amount;
    // Integer division truncates toward zero, as the factor form does.
    const std::int64_t scaled = std::int64_t{amount} * (10000 + std::int64_t{CurrentValue()}) / 10000;
    // The 64-bit product holds any two int inputs; the clamp then keeps an oversized result at the
    // int limits. For amount 100 and value 1500, 100 x 11500 / 10000 is exactly 115.
    return static_cast<int>(std::clamp<std::int64_t>(scaled, INT_MIN, INT_MAX));
}

bool TalentData::RollChance() const
{
    // Level 0 draws at most 99 and cannot succeed; level 10 draws 1 to 119, so 19 of 119 outcomes
    // succeed. A locked talent draws no random number at all.
    return Unlock && engine::Random::Range(1, 2 * Level + 100) >= 101;
}

void TalentData::Validate(const std::string& source)
{
    if (MaxLevel < 0) {
        engine::Log::Error("{}: talent {} has MaxLevel {}; 0 is used", source, ID, MaxLevel);
        MaxLevel = 0;
    }
    // Three Value entries cover levels 0 to 2. An empty list counts as covering level 0, where
    // ValueAt gives 0.
    const int covered = std::max(static_cast<int>(Value.size()) - 1, 0);
    if (MaxLevel > covered) {
        engine::Log::Error("{}: talent {} has MaxLevel {} but {} Value entries; MaxLevel {} is used", source, ID,
                           MaxLevel, Value.size(), covered);
        MaxLevel = covered;
    }
    // The tier is only reported and keeps its value, as no other row could be chosen for it.
    if (Tier < 1 || Tier > TierCount)
        engine::Log::Error("{}: talent {} has Tier {}; tiers are 1 to {}, so no tier row shows it", source, ID, Tier,
                           TierCount);
}

void TalentData::DescribeConfig(ConfigFieldList<TalentData>& fields)
{
    // Level and Unlock can be read from the table too, but TalentLoader overwrites both when it
    // loads.
    fields.Field("ID", &TalentData::ID)
        .Field("Name", &TalentData::Name)
        .Field("Describe", &TalentData::Describe)
        .Field("Icon", &TalentData::Icon)
        .Field("Root", &TalentData::Root)
        .Field("Tier", &TalentData::Tier)
        .Field("Index", &TalentData::Index)
        .Field("RequirePoints", &TalentData::RequirePoints)
        .Field("MaxLevel", &TalentData::MaxLevel)
        .Field("Type", &TalentData::Type)
        .Field("Value", &TalentData::Value)
        .Field("Level", &TalentData::Level)
        .Field("Unlock", &TalentData::Unlock);
}

} // namespace game
