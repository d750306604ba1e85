/*
 * Follows the equipment pieces from the XML table through the saved levels to the bonuses and
 * costs shown to the player. equip::init loads the table and lays the levels from the "EquipDatas"
 * text over it, equip::Upgrade raises one level and saves, and EquipUIData works out its figures
 * from the loaded pieces. Those pieces are shared state that init refills, so a test writes its
 * table and stored texts before calling it. The saved version in the archive shows whether
 * anything was written.
 */
#include "game/progression/EquipUIData.h"
#include "game/progression/equip.h"

#include "game/archive/ArchiveData.h"
#include "game/progression/ProgressionTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace game {
namespace {

using ::testing::HasSubstr;

class EquipmentTest : public ProgressionTest {
protected:
    ArchiveData& archive = ArchiveData::GetInstance();

    // Two pieces: a type-2 piece with three levels and a type-1 piece with one.
    void WriteSmallTable()
    {
        // Value has one entry per level including level 0, Money one per step up, so the
        // three-level vest has four values and three prices. The ids 7 and 9 differ from the
        // positions 0 and 1, so mixing the two up would show.
        WriteContent("DataConfig/EquipData.xml", R"(<?xml version="1.0"?>
<EquipDatas>
  <EquipData equip_ID="7" equip_type="2" equip_name="Vest" hero_defence="1" hero_damage="0.5" hero_bullet="0" hero_speed="0.01"
             MaxLevel="3" Value="0,20,35,50" Money="100,200,300" />
  <EquipData equip_ID="9" equip_type="1" equip_name="Belt" hero_bullet="0" MaxLevel="1" Value="0,50" Money="400" />
</EquipDatas>
)");
    }

    // Gives the levels in table order, which need not be the order of the save text.
    std::vector<int> Levels()
    {
        std::vector<int> levels;
        for (const EquipmentsDatas& piece : equip::Equips()) levels.push_back(piece.Level);
        return levels;
    }
};

TEST_F(EquipmentTest, AFreshInstallationStartsEveryPieceAtLevelZeroAndSavesOnce)
{
    engine::LogCapture log;
    equip::init();
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    ASSERT_EQ(equip::Equips().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const EquipmentsDatas& piece = equip::Equips()[i];
        EXPECT_EQ(piece.equip_type, static_cast<int>(i) + 1);
        EXPECT_EQ(piece.Level, 0);
        EXPECT_GT(piece.MaxLevel, 0);
        // Value also covers level 0, while Money holds only the steps between levels, hence the
        // difference of one.
        EXPECT_EQ(piece.Value.size(), static_cast<std::size_t>(piece.MaxLevel) + 1);
        EXPECT_EQ(piece.Money.size(), static_cast<std::size_t>(piece.MaxLevel));
    }
    // Marks the first start as done; later calls of init then take the stored levels as they are.
    EXPECT_EQ(store().GetString("InitEquipData"), "false");
    EXPECT_EQ(store().GetString("EquipDatas"),
              R"({"EquipDatas":[{"ID":1,"Level":0},{"ID":2,"Level":0},{"ID":3,"Level":0},)"
              R"({"ID":4,"Level":0},{"ID":5,"Level":0},{"ID":6,"Level":0}]})");
    EXPECT_EQ(archive.GetLocalSavedVersion(), 1);

    equip::init();
    EXPECT_EQ(archive.GetLocalSavedVersion(), 1) << "a later start only reads";
}

TEST_F(EquipmentTest, LevelsRoundTripThroughTheSaveText)
{
    WriteSmallTable();
    equip::init();
    EXPECT_TRUE(equip::Upgrade(7));
    EXPECT_TRUE(equip::Upgrade(7));
    EXPECT_TRUE(equip::Upgrade(9));
    EXPECT_EQ(store().GetString("EquipDatas"), R"({"EquipDatas":[{"ID":7,"Level":2},{"ID":9,"Level":1}]})");
    // One save by the first init and one for each of the three upgrades.
    EXPECT_EQ(archive.GetLocalSavedVersion(), 4);
    // Changes only the piece in memory, so the 2 found after the next init must have come from the
    // store.
    equip::Equips()[0].Level = 0;
    equip::init();
    EXPECT_EQ(Levels(), (std::vector<int>{2, 1}));
}

TEST_F(EquipmentTest, DamagedOrOutOfRangeSaveTextsAreReportedAndLeftInTheStore)
{
    struct Case {
        const char* stored;
        std::vector<int> levels;
        const char* reported; // a fragment of the error line, or nullptr
    };
    // Entries are matched by ID, not by order, and a number in quotes is accepted. Whole levels
    // out of range are held to the limits, so 99 becomes 3 and -4 becomes 0. 2.5 is no whole
    // number and leaves level 0. 4294967298 is 2^32 + 2, which would pass for level 2 if it were
    // cut to 32 bits. An entry that is no record is skipped, and the next one still counts.
    const std::vector<Case> cases = {
        {R"({"EquipDatas":[{"ID":7,"Level":2},{"ID":9,"Level":1}]})", {2, 1}, nullptr},
        {R"({"EquipDatas":[{"ID":9,"Level":1},{"ID":7,"Level":3}]})", {3, 1}, nullptr},
        {R"({"EquipDatas":[{"ID":7,"Level":"2"}]})", {2, 0}, nullptr},
        {R"({"EquipDatas":[{"ID":7,"Level":99},{"ID":9,"Level":-4}]})", {3, 0}, "level 99"},
        {R"({"EquipDatas":[{"ID":7,"Level":2.5},{"ID":9,"Level":1}]})", {0, 1}, "Level = '2.5'"},
        {R"({"EquipDatas":[{"ID":7,"Level":4294967298}]})", {0, 0}, "Level = '4294967298'"},
        {R"({"EquipDatas":[3,{"ID":9,"Level":1}]})", {0, 1}, "'3' at position 0"},
        {R"({"EquipDatas":{"ID":7}})", {0, 0}, "no \"EquipDatas\" list"},
        {R"({"EquipDatas":[{"ID":7,"Level":2})", {0, 0}, "not valid JSON"},
        {"", {0, 0}, "not valid JSON"},
        {"[]", {0, 0}, "no \"EquipDatas\" list"},
    };
    WriteSmallTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store().DeleteAll();
        // With the first start marked as done, init has to read the stored text and doesn't write
        // a new one.
        store().SetString("InitEquipData", "false");
        store().SetString("EquipDatas", c.stored);
        engine::LogCapture log;
        equip::init();
        EXPECT_EQ(Levels(), c.levels);
        if (c.reported) {
            EXPECT_TRUE(log.Contains(c.reported)) << (log.errors().empty() ? "no error" : log.errors().front());
        } else {
            EXPECT_TRUE(log.errors().empty()) << log.errors().front();
        }
        // Even a text that can't be used stays exactly as it was, and the unchanged version
        // confirms that nothing was saved.
        EXPECT_EQ(store().GetString("EquipDatas"), c.stored);
        EXPECT_EQ(archive.GetLocalSavedVersion(), 0);
    }
}

TEST_F(EquipmentTest, LevelsSavedBeforeTheFirstStartAreKept)
{
    WriteSmallTable();
    // The first-start mark is absent here although levels are stored. init must take them over and
    // not write zeros, and then set the mark.
    store().SetString("EquipDatas", R"({"EquipDatas":[{"ID":7,"Level":3},{"ID":9,"Level":1}]})");
    equip::init();
    EXPECT_EQ(Levels(), (std::vector<int>{3, 1}));
    EXPECT_EQ(store().GetString("InitEquipData"), "false");
}

TEST_F(EquipmentTest, BonusesFollowTheTypeScalesAndTheLevel)
{
    WriteSmallTable();
    equip::init();
    struct Case {
        std::size_t index;
        int level;
        float defence, damage, speed, bullet;
    };
    // A bonus is the piece's base plus a scale for its type times Value / 100. The vest at level 3
    // has Value 50, so its defence is 1 + 6 * 0.5 = 4 and its damage 0.5 + 0.2 * 0.5 = 0.6. At
    // level 0 the Value is 0 and only the base is left, which is also what a negative level gives.
    const std::vector<Case> cases = {
        {0, 0, 1.0f, 0.5f, 0.01f, 0.0f},
        {0, 3, 1.0f + 6.0f * 0.5f, 0.5f + 0.2f * 0.5f, 0.01f + 0.0003f * 0.5f, 2.0f * 0.5f},
        {0, 9, 4.0f, 0.6f, 0.01015f, 1.0f}, // held to the highest level
        {0, -2, 1.0f, 0.5f, 0.01f, 0.0f},
        {1, 1, 2.0f * 0.5f, 0.3f * 0.5f, 0.0004f * 0.5f, 2.0f * 0.5f},
        {2, 1, 0.0f, 0.0f, 0.0f, 0.0f}, // no such piece
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "piece " << c.index << " at level " << c.level);
        EXPECT_FLOAT_EQ(EquipUIData::GetDefenceAdd(c.index, c.level), c.defence);
        EXPECT_FLOAT_EQ(EquipUIData::GetDamageAdd(c.index, c.level), c.damage);
        EXPECT_FLOAT_EQ(EquipUIData::GetSpeedAdd(c.index, c.level), c.speed);
        EXPECT_FLOAT_EQ(EquipUIData::GetBulletAdd(c.index, c.level), c.bullet);
    }
    // The match truncates magazine bonuses: a bonus of exactly one round must not come out as 0.
    EXPECT_EQ(std::trunc(EquipUIData::GetBulletAdd(0, 3)), 1.0f);
    // EXPECT_FLOAT_EQ tolerates a difference of four float steps, so a bonus a hair below 1 would
    // pass above and still truncate to 0.
    EXPECT_EQ(std::trunc(EquipUIData::GetBulletAdd(1, 1)), 1.0f);
}

TEST_F(EquipmentTest, TheHighestLevelShowsNoNextStepAndRefusesAnUpgrade)
{
    WriteSmallTable();
    equip::init();
    // Takes the position in the table, whereas equip::Upgrade takes the equip_ID: 0 and 7 are the
    // same piece.
    EquipUIData vest(0);
    vest.SetEquipMaxState();
    vest.SetUpData();
    EXPECT_EQ(vest.m_maxData.m_level, 3);
    EXPECT_EQ(vest.GetEquipCanUpCout(), 3);
    EXPECT_EQ(vest.m_nowData.m_need_gold, 100);
    EXPECT_EQ(vest.m_nextData.m_level, 1);

    archive.SetPlayerMoney(99);
    EXPECT_FALSE(vest.IsMoneyEnough());
    archive.SetPlayerMoney(100);
    EXPECT_TRUE(vest.CheckUpgradeCondition()) << "gold exactly equal to the cost is enough";

    // Upgrade changes the shared piece and LevelUp then brings this view up to date, so the two go
    // in pairs. The gold was set to 100 while the later steps cost 200 and 300, so Upgrade itself
    // doesn't check the price; a caller asks CheckUpgradeCondition first.
    const std::vector<int> costs = {100, 200, 300};
    for (const int cost : costs) {
        EXPECT_EQ(vest.m_nowData.m_need_gold, cost);
        ASSERT_TRUE(equip::Upgrade(7));
        vest.LevelUp();
    }
    EXPECT_TRUE(vest.m_isMax) << "the upgrade that reaches the top marks the piece at once";
    EXPECT_EQ(vest.m_nowData.m_level, 3);
    EXPECT_EQ(vest.m_nowData.m_need_gold, 0);
    EXPECT_FALSE(vest.CheckUpgradeCondition());
    EXPECT_EQ(vest.GetEquipCanUpCout(), 0);

    // The second argument counts steps from the current level: 3 + 1 is held at 3, with nothing
    // left to pay.
    const ST_EQUIPINFO beyond = EquipUIData::GetEquipInfoById(0, 1);
    EXPECT_EQ(beyond.m_level, 3);
    EXPECT_EQ(beyond.m_need_gold, 0);
    EXPECT_FLOAT_EQ(beyond.m_defense, 4.0f);

    // Kept for comparison: neither a piece at its top level nor the unknown id 8 may change the
    // save, and each refusal logs one error.
    const std::string saved = store().GetString("EquipDatas");
    engine::LogCapture log;
    EXPECT_FALSE(equip::Upgrade(7));
    EXPECT_FALSE(equip::Upgrade(8));
    EXPECT_EQ(equip::GetEquipData(7)->Level, 3);
    EXPECT_EQ(store().GetString("EquipDatas"), saved);
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_EQ(EquipUIData::GetEquipIndexById(9), 1);
    EXPECT_EQ(EquipUIData::GetEquipIndexById(8), -1);
}

TEST_F(EquipmentTest, TheTableLoaderSkipsWhatIsNotARecordAndKeepsDefaultsForBadNumbers)
{
    WriteContent("DataConfig/EquipData.xml", R"(<?xml version="1.0"?>
<!-- leading comment -->
<EquipDatas>
  <!-- a comment between records -->
  <EquipData equip_ID="1" equip_type="1" hero_defence="1,5" MaxLevel="2" Value="0,10,20" Money="100,200" />
  <Note text="not a record" />
  stray words
  <EquipData equip_ID="abc" equip_type="9" hero_damage="0.25" MaxLevel="4" Value="0,1,,2" Money="5" Colour="red" />
  <EquipData equip_ID="3" equip_type="2" MaxLevel="5" Value="0,10" Money="1,2,3" />
</EquipDatas>
)");
    engine::LogCapture log;
    equip::init();
    const auto& pieces = equip::Equips();
    // The <Note> element and the stray words are reported and skipped; the records around them
    // still load.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].equip_ID, 1);
    EXPECT_EQ(pieces[0].hero_defence, 0.0f) << "a decimal comma is not a number here";
    EXPECT_EQ(pieces[0].MaxLevel, 2);
    // "abc" leaves the id at its default of 0, and the record is kept.
    EXPECT_EQ(pieces[1].equip_ID, 0);
    // Type 9 is held to the highest type, 6.
    EXPECT_EQ(pieces[1].equip_type, 6);
    EXPECT_FLOAT_EQ(pieces[1].hero_damage, 0.25f);
    // One blank element spoils the whole list, and with no values left MaxLevel drops from 4 to 0.
    EXPECT_TRUE(pieces[1].Value.empty());
    EXPECT_EQ(pieces[1].MaxLevel, 0);
    // Two values cover only levels 0 and 1.
    EXPECT_EQ(pieces[2].MaxLevel, 1) << "lowered to what the Value list covers";

    EXPECT_THAT(log.errors(), ::testing::Contains(HasSubstr("DataConfig/EquipData.xml:5: EquipData attribute "
                                                            "'hero_defence' is '1,5'")));
    EXPECT_THAT(log.errors(), ::testing::Contains(HasSubstr("DataConfig/EquipData.xml:6: element <Note>")));
    EXPECT_THAT(log.errors(), ::testing::Contains(HasSubstr("stray text 'stray words'")));
    EXPECT_THAT(log.errors(), ::testing::Contains(HasSubstr(":8: EquipData attribute 'equip_ID' is 'abc'")));
    EXPECT_THAT(log.errors(), ::testing::Contains(HasSubstr("'Value' is '0,1,,2'")));
    EXPECT_THAT(log.errors(), ::testing::Contains(HasSubstr("has no field 'Colour'")));
    EXPECT_THAT(log.errors(), ::testing::Contains(HasSubstr("equip_type 9")));
    EXPECT_THAT(log.errors(), ::testing::Contains(HasSubstr("MaxLevel 5 but 2 Value")));
    // XML comments are skipped silently, both before the root and between records.
    EXPECT_FALSE(log.Contains("comment"));
}

TEST_F(EquipmentTest, AMissingOrBrokenTableLeavesNoPiecesAndNothingToRead)
{
    struct Case {
        const char* text; // nullptr: no file
        const char* reported;
    };
    const std::vector<Case> cases = {
        {nullptr, "DataConfig/EquipData.xml is missing"},
        {"<EquipDatas><EquipData equip_ID=\"1\"></EquipDatas>", "DataConfig/EquipData.xml:1: not well-formed"},
        {"<Equipment><EquipData equip_ID=\"1\"/></Equipment>", "no root element <EquipDatas>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        WriteContent("DataConfig/Other.xml", "<x/>");
        // Removes the table an earlier row may have left, so the row without a text really has no
        // file.
        std::filesystem::remove(contentFolder / "DataConfig/EquipData.xml");
        if (c.text) WriteContent("DataConfig/EquipData.xml", c.text);
        engine::LogCapture log;
        equip::init();
        EXPECT_TRUE(equip::Equips().empty());
        EXPECT_TRUE(log.Contains(c.reported)) << (log.errors().empty() ? "no error" : log.errors().front());
        // With no pieces loaded even position 0 is out of range, and the bonus is 0.
        EXPECT_EQ(EquipUIData::GetBulletAdd(0, 0), 0.0f);
    }
}

} // namespace
} // namespace game
