/*
 * Checks how the talent table, the price list and the saved text combine into the list
 * TalentLoader holds, and how that list drives prices, tier unlocks and bonus factors. The list is
 * static and outlives a test, so a test that asks TalentLoader for talents first puts its content
 * files and saved text in place and then calls init(). Small hand-written tables replace the
 * game's content folder where exact numbers matter. Each LogCapture is opened before the calls
 * whose messages it checks.
 */
#include "game/progression/TalentLoader.h"

#include "engine/core/Random.h"
#include "game/archive/ArchiveData.h"
#include "game/progression/ProgressionTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game {
namespace {

class TalentLoaderTest : public ProgressionTest {
protected:
    // Three tier-1 talents and one tier-2 talent that needs three points; three price steps.
    void WriteSmallTree()
    {
        // Value holds one entry per level starting at level 0, so MaxLevel 2 needs three entries.
        // The tree takes 2 + 1 + 1 = 4 points, one more than the price list below has steps, which
        // lets a test run off the end of the prices.
        WriteContent("DataConfig/TalentData.xml", R"(<TalentDatas>
  <TalentData ID="1" Root="1" Tier="1" Index="1" RequirePoints="0" MaxLevel="2" Value="0,500,1500" />
  <TalentData ID="2" Root="1" Tier="1" Index="2" RequirePoints="0" MaxLevel="1" Value="0,1000" />
  <TalentData ID="5" Root="1" Tier="2" Index="1" RequirePoints="3" MaxLevel="1" Value="0,2500" />
</TalentDatas>)");
        WriteContent("DataConfig/TalentCost.xml", R"(<TalentCosts>
  <TalentCost Level="1" Cost="100" /><TalentCost Level="2" Cost="200" /><TalentCost Level="3" Cost="400" />
</TalentCosts>)");
    }

    // Puts the whole list into one comparable string in table order: level, then u or l for the
    // unlock flag, then a space. "2u 0u 0l " means talent 1 at level 2, talent 2 open but not
    // bought, and talent 5 locked. The trailing space is part of each expected text.
    std::string LevelsAndUnlocks()
    {
        std::string text;
        for (const TalentData& talent : TalentLoader::Talents())
            text += std::to_string(talent.Level) + (talent.Unlock ? "u " : "l ");
        return text;
    }
};

TEST_F(TalentLoaderTest, AFreshInstallationUnlocksTheFirstTierOfTheAuthoredTree)
{
    engine::LogCapture log;
    TalentLoader::init();
    // The streamed part of a gtest assertion runs only when the assertion fails, so front() is not
    // reached on an empty error list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    const auto& talents = TalentLoader::Talents();
    ASSERT_EQ(talents.size(), 12u);
    for (int id = 1; id <= 12; ++id) {
        const TalentData* talent = TalentLoader::GetTalentData(id);
        ASSERT_NE(talent, nullptr) << id;
        EXPECT_EQ(talent->Level, 0);
        EXPECT_EQ(talent->Unlock, talent->Tier == 1) << id;
        // One entry more than MaxLevel, because entry 0 belongs to a talent that has not been
        // bought.
        EXPECT_EQ(talent->Value.size(), static_cast<std::size_t>(talent->MaxLevel) + 1) << id;
        // The first talent of a tier carries the tier's requirement for all of it.
        EXPECT_EQ(talent->RequirePoints, TalentLoader::GetUnlockNeedPoints(1, talent->Tier)) << id;
    }
    EXPECT_EQ(TalentLoader::GetTalentData(1)->Name, "TALENT_NAME_01");
    EXPECT_EQ(TalentLoader::GetTalentData(12)->Describe, "TALENT_DES_21");
    // Every point the tree can take has a price.
    for (int point = 1; point <= TalentLoader::GetTotalPoints(1, 0); ++point)
        EXPECT_GT(TalentLoader::GetTalentCost(point), 0) << point;

    // The first init() also writes a save, and this key records that it has been done.
    EXPECT_EQ(store().GetString("InitTalentData"), "false");
    const std::string saved = store().GetString("TalentDatas");
    // rfind with position 0 can match only at the start, so this is a "starts with" check. It also
    // fixes the order of the keys in the saved text.
    EXPECT_EQ(saved.rfind(R"({"TalentDatas":[{"ID":1,"Level":0,"Unlock":true},)", 0), 0u) << saved;
    // One brace for the outer object and one for each of the 12 talents.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '{'), 13);
    EXPECT_EQ(ArchiveData::GetInstance().GetLocalSavedVersion(), 1);
}

TEST_F(TalentLoaderTest, PricesFollowThePointsOfTheWholeTreeAndPointsUnlockTiers)
{
    WriteSmallTree();
    engine::LogCapture log;
    TalentLoader::init();
    EXPECT_FALSE(TalentLoader::isTierUnlocked(1, 2));
    // The price depends on the points already bought in the tree, not on the level of one talent.
    // With none bought the next is point 1 and costs 100; after one point it is 200, after two
    // 400, whichever talent took them.
    EXPECT_EQ(TalentLoader::GetUpgradeCost(1), 100);
    ASSERT_TRUE(TalentLoader::Upgrade(2));
    EXPECT_EQ(TalentLoader::GetUpgradeCost(1), 200);
    ASSERT_TRUE(TalentLoader::Upgrade(1));
    EXPECT_EQ(TalentLoader::GetUpgradeCost(1), 400);
    EXPECT_FALSE(TalentLoader::Upgrade(5)) << "still locked after two points";
    ASSERT_TRUE(TalentLoader::Upgrade(1));
    EXPECT_TRUE(TalentLoader::isTierUnlocked(1, 2)) << "the third point unlocks tier 2";
    // Tier 1 holds two points in talent 1 and one in talent 2. The next line counts what the tree
    // can hold, not what was bought, and tier 0 there stands for all tiers: 2 + 1 + 1 = 4.
    EXPECT_EQ(TalentLoader::GetCurrentPoints(1, 1), 3);
    EXPECT_EQ(TalentLoader::GetTotalPoints(1, 0), 4);
    EXPECT_EQ(TalentLoader::GetUpgradeCost(1), 0) << "the price list has no fourth step";
    // A missing price step means a cost of 0 and does not block the purchase, so the fourth point
    // can still be bought.
    ASSERT_TRUE(TalentLoader::Upgrade(5));
    EXPECT_EQ(TalentLoader::GetUpgradeCost(1), 0) << "every talent at its highest level";

    const std::string saved = store().GetString("TalentDatas");
    EXPECT_EQ(saved, R"({"TalentDatas":[{"ID":1,"Level":2,"Unlock":true},{"ID":2,"Level":1,"Unlock":true},)"
                     R"({"ID":5,"Level":1,"Unlock":true}]})");
    EXPECT_FALSE(TalentLoader::Upgrade(1)) << "at its highest level";
    EXPECT_FALSE(TalentLoader::Upgrade(99));
    // Refused upgrades, whether for a full talent or an unknown ID, must leave the saved text as
    // it was.
    EXPECT_EQ(store().GetString("TalentDatas"), saved);
    EXPECT_EQ(TalentLoader::GetTalentData(1)->Level, 2);

    // Changes the level in memory without saving. The second init() has to rebuild the list from
    // the content files and the store, which brings level 2 back.
    TalentLoader::Talents()[0].Level = 0;
    TalentLoader::init();
    EXPECT_EQ(LevelsAndUnlocks(), "2u 1u 1u ");
}

TEST_F(TalentLoaderTest, DamagedOrOutOfRangeSaveTextsAreReportedAndLeftInTheStore)
{
    // The fields are the text in the store, the expected LevelsAndUnlocks() result after loading,
    // and whether an error must be logged.
    struct Case {
        const char* stored;
        std::string read;
        bool reported;
    };
    // Entries are matched by ID, so their order is free and a missing talent stays at level 0.
    // Levels are held to 0..MaxLevel: 7 becomes 2 and -1 becomes 0, with an error. In the "yes"
    // case the bad flag is reported but level 2 is kept; with talent 2 that makes three points, so
    // talent 5 opens although the save does not list it. An absent Unlock or an unknown ID is not
    // an error.
    const std::vector<Case> cases = {
        {R"({"TalentDatas":[{"ID":1,"Level":1,"Unlock":true},{"ID":2,"Level":0,"Unlock":true},{"ID":5,"Level":0,"Unlock":false}]})",
         "1u 0u 0l ", false},
        {R"({"TalentDatas":[{"ID":5,"Level":0,"Unlock":false},{"ID":1,"Level":2,"Unlock":true}]})", "2u 0u 0l ", false},
        {R"({"TalentDatas":[{"ID":1,"Level":7,"Unlock":true},{"ID":2,"Level":-1,"Unlock":true}]})", "2u 0u 0l ", true},
        {R"({"TalentDatas":[{"ID":1,"Level":2,"Unlock":"yes"},{"ID":2,"Level":1,"Unlock":true}]})", "2u 1u 0u ", true},
        {R"({"TalentDatas":[{"ID":1,"Level":2}]})", "2u 0u 0l ", false},
        {R"({"TalentDatas":[{"ID":9,"Level":2,"Unlock":true}]})", "0u 0u 0l ", false},
        {"{\"TalentDatas\":", "0u 0u 0l ", true},
        {"17", "0u 0u 0l ", true},
    };
    WriteSmallTree();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Empties the store between cases, which also takes the saved version back to 0. The
        // content files live outside the store and stay in place.
        store().DeleteAll();
        // Sets both keys the way a first init() leaves them, so that the text is read as an
        // existing save.
        store().SetString("InitTalentData", "false");
        store().SetString("TalentDatas", c.stored);
        engine::LogCapture log;
        TalentLoader::init();
        // Whatever the text, the first tier stays buyable, and points already bought unlock
        // what they pay for.
        EXPECT_EQ(LevelsAndUnlocks(), c.read);
        EXPECT_EQ(!log.errors().empty(), c.reported);
        EXPECT_EQ(store().GetString("TalentDatas"), c.stored);
        // Still 0, because loading an existing save writes nothing back, even when values had to
        // be corrected in memory.
        EXPECT_EQ(ArchiveData::GetInstance().GetLocalSavedVersion(), 0);
    }
}

TEST_F(TalentLoaderTest, TheValueFactorScalesByTenThousandthsWhileUnlocked)
{
    struct Case {
        int value;
        bool unlocked;
        float increase, reduction;
        int applied10, applied100, appliedMinus7;
    };
    // A value of 1500 is 0.15, so the factors are 1.15 and 0.85. Results are cut toward zero, not
    // rounded: 10 * 1.15 = 11.5 gives 11, and -7 * 1.1 = -7.7 gives -7. A locked talent has a
    // factor of 1 whatever its value.
    const std::vector<Case> cases = {
        {1500, true, 1.15f, 0.85f, 11, 115, -8},  {1000, true, 1.1f, 0.9f, 11, 110, -7},
        {0, true, 1.0f, 1.0f, 10, 100, -7},       {1500, false, 1.0f, 1.0f, 10, 100, -7},
        {10000, true, 2.0f, 0.0f, 20, 200, -14}, {333, true, 1.0333f, 0.9667f, 10, 103, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << (c.unlocked ? " unlocked" : " locked"));
        TalentData talent;
        talent.MaxLevel = 1;
        // Level 1 picks entry 1, the value under test; entry 0 is what level 0 would read.
        talent.Value = {0, c.value};
        talent.Level = 1;
        talent.Unlock = c.unlocked;
        EXPECT_FLOAT_EQ(talent.IncreaseFactor(), c.increase);
        EXPECT_FLOAT_EQ(talent.ReductionFactor(), c.reduction);
        EXPECT_EQ(talent.ApplyIncrease(10), c.applied10);
        EXPECT_EQ(talent.ApplyIncrease(100), c.applied100);
        EXPECT_EQ(talent.ApplyIncrease(-7), c.appliedMinus7);
    }
    TalentData outside;
    outside.Value = {0, 500};
    outside.Level = 5;
    outside.Unlock = true;
    EXPECT_EQ(outside.CurrentValue(), 0) << "a level past the table reads nothing";

    WriteSmallTree();
    TalentLoader::init();
    ASSERT_TRUE(TalentLoader::Upgrade(1));
    ASSERT_TRUE(TalentLoader::Upgrade(1));
    // Two upgrades put talent 1 at level 2, whose entry in the small table is 1500. Two points are
    // too few for tier 2, so talent 5 below is still locked.
    EXPECT_FLOAT_EQ(TalentLoader::IncreaseFactor(1), 1.15f);
    EXPECT_FLOAT_EQ(TalentLoader::ReductionFactor(1), 0.85f);
    EXPECT_EQ(TalentLoader::ApplyIncrease(1, 100), 115);
    EXPECT_FLOAT_EQ(TalentLoader::IncreaseFactor(5), 1.0f) << "locked";
    // Lookups by an unknown ID fall back to a neutral factor, so callers can apply a talent
    // without checking that it exists.
    EXPECT_FLOAT_EQ(TalentLoader::IncreaseFactor(42), 1.0f) << "no such talent";
    EXPECT_EQ(TalentLoader::ApplyIncrease(42, 100), 100);
}

TEST_F(TalentLoaderTest, TiersOutsideOneToFiveAreRefused)
{
    WriteSmallTree();
    TalentLoader::init();
    for (const int tier : {0, 6, -1}) {
        engine::LogCapture log;
        EXPECT_EQ(TalentLoader::GetUnlockNeedPoints(1, tier), 0);
        EXPECT_FALSE(TalentLoader::isTierUnlocked(1, tier));
        EXPECT_TRUE(log.Contains("序号错误")) << tier;
    }
    EXPECT_EQ(TalentLoader::GetUnlockNeedPoints(1, 2), 3);
    // Tier 4 is in range but empty. It needs 0 points and still counts as locked, so a requirement
    // of 0 must not be read as an open tier.
    EXPECT_EQ(TalentLoader::GetUnlockNeedPoints(1, 4), 0) << "a tier with no talents";
    EXPECT_FALSE(TalentLoader::isTierUnlocked(1, 4));
    // The arguments are root, tier and index within the tier, which lead to the talent with ID 5.
    EXPECT_EQ(TalentLoader::GetTalentData(1, 2, 1)->ID, 5);
    EXPECT_EQ(TalentLoader::GetTalentData(2, 1, 1), nullptr);
    EXPECT_TRUE(TalentLoader::GetTalentTree(2).empty());
}

TEST_F(TalentLoaderTest, ATableWithoutEnoughValuesIsHeldToWhatItHas)
{
    WriteContent("DataConfig/TalentData.xml", R"(<TalentDatas>
  <TalentData ID="1" Tier="1" Index="1" MaxLevel="5" Value="0,100" Unlock="maybe" />
  <TalentData ID="1" Tier="7" Index="1" MaxLevel="-2" Value="" />
</TalentDatas>)");
    WriteContent("DataConfig/TalentCost.xml", "<TalentCosts/>");
    engine::LogCapture log;
    TalentLoader::init();
    // Both records stay in the list although they share an ID; the duplicate is reported, not
    // dropped.
    ASSERT_EQ(TalentLoader::Talents().size(), 2u);
    // Two Value entries cover levels 0 and 1, so MaxLevel 5 is lowered to 1. The second record has
    // no usable entry and a negative maximum, and ends at 0.
    EXPECT_EQ(TalentLoader::Talents()[0].MaxLevel, 1);
    EXPECT_EQ(TalentLoader::Talents()[1].MaxLevel, 0);
    EXPECT_TRUE(log.Contains("Error: xml data format error"));
    EXPECT_TRUE(log.Contains("'maybe'"));
    EXPECT_TRUE(log.Contains("MaxLevel 5 but 2 Value entries"));
    EXPECT_TRUE(log.Contains("Tier 7"));
    EXPECT_TRUE(log.Contains("ID 1 is used twice"));
    EXPECT_EQ(TalentLoader::GetUpgradeCost(0), 0) << "no price list: every step costs nothing";
}

TEST_F(TalentLoaderTest, TheChanceRollGrowsWithTheLevel)
{
    // The fixed seed makes the counts below repeatable. The cases draw from one sequence, so
    // reordering them or changing the number of rolls can shift the counts.
    engine::Random::InitState(7);
    struct Case {
        int level;
        bool unlocked;
        int least, most; // successes in 1,000 rolls
    };
    // The bands are wide because they check growth, not an exact chance: level 1 must succeed
    // sometimes, level 10 in 11 to 21 percent of the rolls. Level 0 and a locked talent must never
    // succeed.
    const std::vector<Case> cases = {{0, true, 0, 0}, {5, false, 0, 0}, {1, true, 1, 30}, {10, true, 110, 210}};
    for (const Case& c : cases) {
        TalentData talent;
        // Only the level and the flag are set, so the chance has to come from Level and not from
        // the Value table.
        talent.Level = c.level;
        talent.Unlock = c.unlocked;
        int successes = 0;
        for (int roll = 0; roll < 1000; ++roll) successes += talent.RollChance() ? 1 : 0;
        EXPECT_GE(successes, c.least) << c.level;
        EXPECT_LE(successes, c.most) << c.level;
    }
}

} // namespace
} // namespace game
