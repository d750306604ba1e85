/*
 * Tests the character catalogue and the manager that owns it: loading records, the stored
 * ownership text, buying, unlocking, selecting and weapon bonuses. Ownership is saved under
 * "character" as one digit per catalogue position, while money, reward count and selection live in
 * the ArchiveData singleton. Tests of the rules use small made-up catalogues, so they don't depend
 * on the authored records.
 */
#include "game/progression/CharacterManager.h"

#include "game/archive/ArchiveData.h"
#include "game/progression/ProgressionTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

class CharacterManagerTest : public ProgressionTest {
protected:
    // The manager works on the same singleton, so money set here is what BuyCharacter spends.
    ArchiveData& archive = ArchiveData::GetInstance();
};

// Gives records whose id equals their position, with the other fields at their defaults. Positions
// 0 and 3 still become owned, because the manager gives those away.
std::vector<CharacterItem> PlainCatalogue(std::size_t size)
{
    std::vector<CharacterItem> records(size);
    for (std::size_t i = 0; i < size; ++i) records[i].id = static_cast<int>(i);
    return records;
}

TEST_F(CharacterManagerTest, TheAuthoredCatalogueHasBothCampsAndBonuses)
{
    engine::LogCapture log;
    const std::vector<CharacterItem> characters = CharacterManager::LoadCatalogue();
    // GoogleTest evaluates the streamed message only when the check fails, so front() is never
    // called on an empty list here.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    ASSERT_GE(characters.size(), 4u);
    bool anyBonus = false;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        EXPECT_EQ(characters[i].id, static_cast<int>(i));
        EXPECT_EQ(characters[i].Camp(), i < 3 ? 1 : 2);
        EXPECT_GE(characters[i].stars, 1);
        EXPECT_LE(characters[i].stars, 3);
        anyBonus = anyBonus || characters[i].isPoweAdd() || characters[i].isBulletAdd() || characters[i].isFirerateAdd();
        // A character nobody can buy or earn would be locked for ever.
        if (i != 0 && i != 3) {
            EXPECT_TRUE(characters[i].price > 0 || characters[i].rewardTimes > 0) << i;
        }
    }
    EXPECT_TRUE(anyBonus);
}

TEST_F(CharacterManagerTest, StoredCharacterTextsGiveTheOwnedFlags)
{
    struct Case {
        const char* stored; // nullptr: no key
        std::string owned;  // the flags read, as a text
        bool reported;
    };
    // Positions 0 and 3 are owned whatever the text says. A short text leaves the rest locked,
    // digits past the sixth are ignored, and a character other than 0 or 1 is reported and read as
    // locked: "1a1" gives 101, and with position 3 added 101100.
    const std::vector<Case> cases = {
        {nullptr, "100100", false},  {"0", "100100", false},     {"011", "111100", false},
        {"000011", "100111", false}, {"0000001111", "100100", false}, {"1a1", "101100", true},
        {"0 1", "101100", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        store().DeleteAll();
        if (c.stored) store().SetString("character", c.stored);
        // Must exist before the manager, whose constructor reads the text and reports bad
        // characters.
        engine::LogCapture log;
        CharacterManager manager(PlainCatalogue(6));
        std::string owned;
        for (const CharacterItem& record : manager.characters) owned += record.owned ? '1' : '0';
        EXPECT_EQ(owned, c.owned);
        EXPECT_EQ(!log.errors().empty(), c.reported);
        // Only a fresh installation writes the text when reading, before the free characters are
        // given (the next save records them).
        EXPECT_EQ(store().GetString("character"), c.stored ? c.stored : "000000");
    }
}

TEST_F(CharacterManagerTest, TheCharacterTextRoundTripsAndKeepsWhatALongerCatalogueStored)
{
    // The six records read 010000, the free characters make it 110100 and the flag set below
    // 111100. The last two digits belong to no record here and are carried over, giving 11110011.
    store().SetString("character", "01000011");
    {
        CharacterManager manager(PlainCatalogue(6));
        manager.characters[2].owned = true;
        manager.Save2File(false);
    }
    EXPECT_EQ(store().GetString("character"), "11110011");
    CharacterManager again(PlainCatalogue(8));
    EXPECT_EQ(again.CharacterString(), "11110011");
}

TEST_F(CharacterManagerTest, BuyingUnlockingAndSelecting)
{
    std::vector<CharacterItem> catalogue = PlainCatalogue(6);
    catalogue[1].price = 800;
    catalogue[2].price = 0;
    catalogue[2].rewardTimes = 3;
    CharacterManager manager(std::move(catalogue));
    int uploads = 0;
    // Counts uploads: the one purchase and the one unlock that succeed make two, and the refused
    // attempts add nothing.
    manager.cloudUpload = [&] { ++uploads; };

    // One short of the price of 800; the exact sum is then enough and leaves 0.
    archive.SetPlayerMoney(799);
    EXPECT_FALSE(manager.BuyCharacter(1));
    EXPECT_FALSE(manager.SelectCharacter(1)) << "only owned characters can be selected";
    archive.SetPlayerMoney(800);
    EXPECT_TRUE(manager.BuyCharacter(1));
    EXPECT_EQ(archive.GetPlayerMoney(), 0);
    EXPECT_EQ(archive.GetFirstCharacterIndex(), 0) << "a bought character is not selected by itself";
    EXPECT_EQ(store().GetString("character"), "110100");
    EXPECT_FALSE(manager.BuyCharacter(1)) << "owned";
    EXPECT_FALSE(manager.BuyCharacter(2)) << "not for gold";

    archive.SetRewardTimes(1);
    EXPECT_FALSE(manager.UnlockRewardCharacter(2));
    archive.SetRewardTimes(3);
    EXPECT_TRUE(manager.UnlockRewardCharacter(2));
    // Refused although the reward count has reached three, because this record asks for no videos.
    EXPECT_FALSE(manager.UnlockRewardCharacter(4)) << "not offered for videos";
    EXPECT_EQ(uploads, 2);

    EXPECT_TRUE(manager.SelectCharacter(2));
    EXPECT_EQ(archive.GetFirstCharacterIndex(), 2);
}

TEST_F(CharacterManagerTest, TheSelectedCharacterGivesTheWeaponBonuses)
{
    CharacterManager manager(CharacterManager::LoadCatalogue());
    EXPECT_EQ(CharacterManager::Instance(), &manager);
    archive.SetFirstCharacterIndex(4);
    const CharacterItem* selected = manager.SelectedCharacter();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->id, 4);
    EXPECT_EQ(selected->bullet, 20);
    EXPECT_EQ(selected->power, 3);
    EXPECT_FLOAT_EQ(selected->fireRate, 0.005f);

    // One index below the catalogue and two past its end: each must give null and an error naming
    // the stored value.
    for (const int stored : {-1, 6, 1000}) {
        archive.SetFirstCharacterIndex(stored);
        engine::LogCapture log;
        EXPECT_EQ(manager.SelectedCharacter(), nullptr) << stored;
        EXPECT_TRUE(log.Contains("FirstCharacter " + std::to_string(stored))) << stored;
    }
}

TEST_F(CharacterManagerTest, AShortCatalogueIsReportedAndNothingOutsideItIsTouched)
{
    // Two records are too few, but they are still returned in corrected form: id 5 becomes its
    // position 1 and 9 stars become 3. The free position 3 doesn't exist here, so only the first
    // character is owned and the text is "10".
    WriteContent("DataConfig/CharacterItems.json", R"([{"id": 0}, {"id": 5, "stars": 9}])");
    engine::LogCapture log;
    std::vector<CharacterItem> characters = CharacterManager::LoadCatalogue();
    ASSERT_EQ(characters.size(), 2u);
    EXPECT_EQ(characters[1].id, 1);
    EXPECT_EQ(characters[1].stars, 3);
    EXPECT_TRUE(log.Contains("at least 4"));
    CharacterManager manager(std::move(characters));
    EXPECT_EQ(manager.CharacterString(), "10");
}

} // namespace
} // namespace game
