/*
 * Follows weapon records from the JSON catalogue through ownership and stars to the digits stored
 * under "weapon", and covers buying, upgrading and granting. LoadCatalogue returns the records;
 * constructing a WeaponManager from them applies the stored digits by position, so a test must
 * store its text first. Gold, grenades, the video counter and the selected weapon are kept in
 * ArchiveData, which the manager reads and updates. Buying, upgrading and granting take a
 * zero-based index, while ids, the selected weapon and GetWeaponByNumber count from one.
 */
#include "game/progression/WeaponManager.h"

#include "game/archive/ArchiveData.h"
#include "game/progression/ProgressionTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace game {
namespace {

using ::testing::HasSubstr;

class WeaponCatalogueTest : public ProgressionTest {
protected:
    // Bound while gtest constructs the fixture, before SetUp installs the in-memory store, so
    // nothing should be read through it until the test body runs.
    ArchiveData& archive = ArchiveData::GetInstance();
};

// Builds records that differ only in id, numbered from 1 as the real catalogue is. The other
// fields keep their defaults, which make each record a gun; tests change just the fields they care
// about.
std::vector<WeaponItem> PlainCatalogue(std::size_t size)
{
    std::vector<WeaponItem> records(size);
    for (std::size_t i = 0; i < size; ++i) records[i].id = static_cast<int>(i) + 1;
    return records;
}

TEST_F(WeaponCatalogueTest, TheAuthoredCatalogueFollowsTheInventoryNumbering)
{
    engine::LogCapture log;
    const std::vector<WeaponItem> weapons = WeaponManager::LoadCatalogue();
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    // A fatal assertion, because the lines below index the records directly.
    ASSERT_GE(weapons.size(), 12u);
    // Position and id must agree, since the stored digits are matched by position while the
    // archive names weapons by number.
    for (std::size_t i = 0; i < weapons.size(); ++i) EXPECT_EQ(weapons[i].id, static_cast<int>(i) + 1);

    // Weapon 3 is where the inventory keeps the grenade count; it is not sold as a weapon.
    EXPECT_TRUE(weapons[2].isGrenade);
    EXPECT_FALSE(weapons[2].isGun);
    EXPECT_EQ(weapons[2].shopType, WeaponItem::HiddenShopType);
    // The fresh archive selects weapon 4, which the player has to buy first.
    EXPECT_EQ(weapons[3].displayName, "AK47");
    EXPECT_GT(weapons[3].price, 0);

    const auto count = [&](auto predicate) { return std::count_if(weapons.begin(), weapons.end(), predicate); };
    EXPECT_GE(count([](const WeaponItem& w) { return w.isKnife && !w.isGun; }), 1);
    EXPECT_GE(count([](const WeaponItem& w) { return w.isGrenade && w.shopType != WeaponItem::HiddenShopType; }), 1);
    EXPECT_GE(count([](const WeaponItem& w) { return w.isHealth; }), 1);
    EXPECT_GE(count([](const WeaponItem& w) { return w.rewardTimes > 0; }), 1);
    // At least one gun must have a zoom of 6 or more.
    EXPECT_GE(count([](const WeaponItem& w) { return w.isGun && w.zoom >= 6; }), 1);
    for (const char* rifle : {"AK47", "SG553", "Scar20", "AWP", "M4A1"})
        EXPECT_EQ(count([&](const WeaponItem& w) { return w.displayName == rifle; }), 1) << rifle;

    // No two guns may share power, fire rate and clip size together. insert() reports false in
    // second when the combination is already in the set.
    std::set<std::tuple<int, float, int>> feels;
    for (const WeaponItem& weapon : weapons) {
        if (!weapon.isGun) continue;
        EXPECT_TRUE(feels.insert({weapon.power, weapon.fireRate, weapon.bulletNum}).second) << weapon.displayName;
        // Four stars must still leave time between shots.
        WeaponItem upgraded = weapon;
        // Stars shorten the time between shots by a fixed amount, so a gun with a very small base
        // value could reach zero or less. Working on a copy keeps the loaded record unchanged.
        upgraded.stars = 4;
        EXPECT_GT(upgraded.RealFireRate(), 0.0f) << weapon.displayName;
    }
}

TEST_F(WeaponCatalogueTest, AFreshInstallationOwnsTheTwoStartingWeapons)
{
    WeaponManager manager(WeaponManager::LoadCatalogue());
    const std::size_t size = manager.weapons.size();
    // On an empty store the constructor writes one zero per record, while the first two weapons
    // are owned in memory with one star. The store shows them only after a save, as the end of
    // this test checks.
    EXPECT_EQ(store().GetString("weapon"), std::string(size, '0'));
    for (std::size_t i = 0; i < size; ++i) {
        EXPECT_EQ(manager.weapons[i].owned, i < 2) << i;
        EXPECT_EQ(manager.weapons[i].stars, i < 2 ? 1 : 0) << i;
    }
    ASSERT_NE(manager.GetWeaponByNumber(archive.GetFirstWeaponIndex()), nullptr);
    EXPECT_FALSE(manager.GetWeaponByNumber(archive.GetFirstWeaponIndex())->owned);

    manager.Save2File(false);
    EXPECT_EQ(store().GetString("weapon"), "11" + std::string(size - 2, '0'));
}

TEST_F(WeaponCatalogueTest, StoredWeaponTextsAreReadDigitByDigit)
{
    struct Case {
        const char* stored;
        std::vector<int> stars; // 0 means not owned
        bool reported;
    };
    // Each digit is the star count of the weapon at that position. The first two weapons never
    // drop below one star, so "0042" reads as 1, 1, 4, 2, and records past the end of the text are
    // not owned. A digit above 4 is cut to 4 and any other character counts as 0; both are
    // reported. In "1x3-" the x falls on the second weapon, which therefore still gets its one
    // star.
    const std::vector<Case> cases = {
        {"0042", {1, 1, 4, 2, 0, 0}, false},
        {"13000", {1, 3, 0, 0, 0, 0}, false},
        {"1", {1, 1, 0, 0, 0, 0}, false},
        {"004400", {1, 1, 4, 4, 0, 0}, false},
        {"119", {1, 1, 4, 0, 0, 0}, true},
        {"1x3-", {1, 1, 3, 0, 0, 0}, true},
        {"00{\"a\"}", {1, 1, 0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store().SetString("weapon", c.stored);
        engine::LogCapture log;
        WeaponManager manager(PlainCatalogue(6));
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(manager.weapons[i].stars, c.stars[i]) << i;
            EXPECT_EQ(manager.weapons[i].owned, c.stars[i] != 0) << i;
        }
        // The error quotes the stored text, so finding that text in the log shows that it was
        // reported.
        EXPECT_EQ(log.Contains(c.stored), c.reported);
        // Reading never rewrites the stored text; only a change by the player does.
        EXPECT_EQ(store().GetString("weapon"), c.stored);
    }
}

TEST_F(WeaponCatalogueTest, TheWeaponTextRoundTripsAndKeepsWhatALongerCatalogueStored)
{
    // Eight digits for a catalogue of six. Loading raises the second digit to 1, the test gives
    // the fifth weapon two stars, and saving writes "113020" followed by the untouched "04".
    // Dropping that tail would lose the stars of the eighth weapon.
    store().SetString("weapon", "10300004");
    {
        WeaponManager manager(PlainCatalogue(6));
        manager.weapons[4].owned = true;
        manager.weapons[4].stars = 2;
        manager.Save2File(false);
    }
    EXPECT_EQ(store().GetString("weapon"), "11302004");
    // With eight records the kept tail belongs to real weapons again. The block above has already
    // destroyed the first manager, as a restart of the game would.
    WeaponManager again(PlainCatalogue(8));
    EXPECT_EQ(again.WeaponString(), "11302004");
    EXPECT_EQ(again.weapons[7].stars, 4);
}

TEST_F(WeaponCatalogueTest, StarsChangeTheShownStatsAndTheNextPrice)
{
    WeaponItem gun;
    gun.bulletNum = 30;
    gun.power = 40;
    gun.fireRate = 0.1f;
    WeaponItem knife;
    knife.isGun = false;
    knife.isKnife = true;
    knife.power = 100;
    knife.fireRate = 0.5f;
    WeaponItem pack;
    pack.isGun = false;
    pack.isGrenade = true;
    pack.power = 150;
    pack.bulletNum = 5;

    struct Case {
        const WeaponItem* record;
        int stars;
        int power;
        float fireRate;
        int clip;
        int cost;
        // The flag names what the next star improves, not the last one: a weapon at one star shows
        // the fire rate, which changes at two. No flag holds for a weapon that is not owned.
        int upgradeShown; // which of IsShowFireRate/SizeClip/Power/Max holds, 0 for none
    };
    // Star 2 takes 0.02 off the fire rate. Star 3 adds 10 rounds to a gun but 10 power to a knife,
    // which has no clip, and star 4 adds 5 power to either. A pack keeps its power and shows a
    // clip of 0 despite its bulletNum; its -0.02 is a base of 0 less the bonus. The cost is for
    // the next star, and four stars go on showing the last price.
    const std::vector<Case> cases = {
        {&gun, 0, 40, 0.1f, 30, 10000, 0},    {&gun, 1, 40, 0.1f, 30, 10000, 1},
        {&gun, 2, 40, 0.08f, 30, 30000, 2},   {&gun, 3, 40, 0.08f, 40, 50000, 3},
        {&gun, 4, 45, 0.08f, 40, 50000, 4},   {&knife, 1, 100, 0.5f, 0, 10000, 1},
        {&knife, 2, 100, 0.48f, 0, 30000, 2}, {&knife, 3, 110, 0.48f, 0, 50000, 3},
        {&knife, 4, 115, 0.48f, 0, 50000, 4}, {&pack, 4, 150, -0.02f, 0, 50000, 4},
    };
    for (const Case& c : cases) {
        // A copy, because several cases point at the same record and the changes below would carry
        // over.
        WeaponItem record = *c.record;
        record.stars = c.stars;
        record.owned = c.stars > 0;
        SCOPED_TRACE(testing::Message() << (record.isKnife ? "knife" : record.isGun ? "gun" : "pack") << " at "
                                        << c.stars << " stars");
        EXPECT_EQ(record.RealPower(), c.power);
        EXPECT_FLOAT_EQ(record.RealFireRate(), c.fireRate);
        EXPECT_EQ(record.RealClipSize(), c.clip);
        EXPECT_EQ(record.RealUpdateCost(), c.cost);
        EXPECT_EQ(record.IsShowFireRateUpgrade(), c.upgradeShown == 1);
        EXPECT_EQ(record.IsShowSizeClipUpgrade(), c.upgradeShown == 2);
        EXPECT_EQ(record.IsShowPowerUpgrade(), c.upgradeShown == 3);
        EXPECT_EQ(record.IsMaxUpgrade(), c.upgradeShown == 4);
        // Hiding the record must switch off all four flags, whatever its stars.
        record.shopType = WeaponItem::HiddenShopType;
        EXPECT_FALSE(record.IsShowFireRateUpgrade() || record.IsShowSizeClipUpgrade() || record.IsShowPowerUpgrade() ||
                     record.IsMaxUpgrade());
    }
    // Fractional bonuses count whole rounds and whole damage only.
    gun.updateAddPro = {0.02f, 10.9f, 5.7f};
    // The bonuses are cut, not rounded: 30 + 10.9 gives 40 rounds and 40 + 5.7 gives 45 power.
    // Rounding would give 41 and 46.
    gun.stars = 4;
    EXPECT_EQ(gun.RealClipSize(), 40);
    EXPECT_EQ(gun.RealPower(), 45);
}

TEST_F(WeaponCatalogueTest, BuyingTakesTheGoldOnlyWhenItCovers)
{
    std::vector<WeaponItem> catalogue = PlainCatalogue(4);
    catalogue[2].price = 500;
    catalogue[3].isGun = false;
    catalogue[3].isGrenade = true;
    catalogue[3].price = 100;
    catalogue[3].grenadeBeSoldNum_Money = 10;
    // The catalogue is moved into the manager, so from here on the records are reached through
    // manager.weapons.
    WeaponManager manager(std::move(catalogue));
    int uploads = 0;
    // Counts the uploads, which the last check of the purchases compares with the number that
    // succeeded.
    manager.cloudUpload = [&] { ++uploads; };

    archive.SetPlayerMoney(150);
    // Index 2 is weapon number 3. Its price of 500 is more than the 150 held, so neither the gold
    // nor the record may change.
    EXPECT_FALSE(manager.BuyWeapon(2));
    EXPECT_FALSE(manager.weapons[2].owned);
    EXPECT_EQ(archive.GetPlayerMoney(), 150);

    EXPECT_TRUE(manager.BuyWeapon(3));
    EXPECT_EQ(archive.GetPlayerMoney(), 50);
    // A new archive starts with one grenade, and the pack adds its 10. The second purchase brings
    // the count to 21.
    EXPECT_EQ(archive.GetGrenadeNum(), 11);
    archive.SetPlayerMoney(100);
    EXPECT_TRUE(manager.BuyWeapon(3)) << "a pack can be bought again";
    EXPECT_EQ(archive.GetPlayerMoney(), 0);
    EXPECT_EQ(archive.GetGrenadeNum(), 21);
    EXPECT_EQ(archive.GetFirstWeaponIndex(), 4) << "a pack is not a weapon to select";

    // Gold equal to the price is enough, and buying a gun also selects it by number: index 2
    // becomes 3.
    archive.SetPlayerMoney(500);
    EXPECT_TRUE(manager.BuyWeapon(2));
    EXPECT_EQ(archive.GetPlayerMoney(), 0);
    EXPECT_EQ(manager.weapons[2].stars, 1);
    EXPECT_EQ(archive.GetFirstWeaponIndex(), 3);
    // The last digit is the pack, which is stored as owned with one star like a weapon, though it
    // can be bought again.
    EXPECT_EQ(store().GetString("weapon"), "1111");
    // Two packs and one weapon. The refused purchase caused no upload.
    EXPECT_EQ(uploads, 3);

    archive.SetPlayerMoney(1000);
    EXPECT_FALSE(manager.BuyWeapon(2)) << "an owned weapon is not sold twice";
    EXPECT_FALSE(manager.BuyWeapon(9));
    EXPECT_EQ(archive.GetPlayerMoney(), 1000);
}

TEST_F(WeaponCatalogueTest, UpgradingChargesTheCurrentStarAndStopsAtFour)
{
    std::vector<WeaponItem> catalogue = PlainCatalogue(5);
    catalogue[1].shopType = WeaponItem::HiddenShopType;
    catalogue[4].isGun = false;
    catalogue[4].isHealth = true;
    WeaponManager manager(std::move(catalogue));
    archive.SetPlayerMoney(100000);
    ASSERT_TRUE(manager.BuyWeapon(4));
    // Refilled after buying the health pack, so the sums below start from a known amount whatever
    // the pack cost. It also means that a lack of gold cannot explain the refusal on the next
    // line.
    archive.SetPlayerMoney(100000);
    EXPECT_FALSE(manager.UpgradeWeapon(4)) << "packs take no stars";

    // The price follows the star the weapon has now: 10,000 from one star, then 30,000 and 50,000.
    // The three upgrades cost 90,000 and leave 10,000.
    EXPECT_TRUE(manager.UpgradeWeapon(0));
    EXPECT_EQ(manager.weapons[0].stars, 2);
    EXPECT_EQ(archive.GetPlayerMoney(), 90000);
    EXPECT_TRUE(archive.GetFirstUpdateWeapon());
    EXPECT_TRUE(manager.UpgradeWeapon(0));
    EXPECT_TRUE(manager.UpgradeWeapon(0));
    EXPECT_EQ(manager.weapons[0].stars, 4);
    EXPECT_EQ(archive.GetPlayerMoney(), 10000);
    // Four stars for the first weapon, one for the second, which is owned from the start, and one
    // for the health pack in last place.
    EXPECT_EQ(store().GetString("weapon"), "41001");

    EXPECT_FALSE(manager.UpgradeWeapon(0)) << "four stars is the top";
    // The 10,000 left would pay for a first upgrade, so this refusal and the next come from the
    // record's state and not from the gold.
    EXPECT_FALSE(manager.UpgradeWeapon(1)) << "hidden records have no stars";
    EXPECT_FALSE(manager.UpgradeWeapon(2)) << "not owned";
    // One gold short of the first upgrade price.
    archive.SetPlayerMoney(9999);
    // Sets ownership directly, which avoids a purchase that would change the gold and the selected
    // weapon.
    manager.weapons[3].owned = true;
    manager.weapons[3].stars = 1;
    EXPECT_FALSE(manager.UpgradeWeapon(3)) << "not enough gold";
    EXPECT_EQ(archive.GetPlayerMoney(), 9999);
    EXPECT_EQ(manager.weapons[3].stars, 1);
}

TEST_F(WeaponCatalogueTest, VideoUnlocksAndRewardsKeepTheStarsAWeaponHas)
{
    std::vector<WeaponItem> catalogue = PlainCatalogue(4);
    catalogue[2].rewardTimes = 3;
    WeaponManager manager(std::move(catalogue));

    // The weapon asks for 3 videos, so a counter of 1 is too low. Index 3 has no reward count of
    // its own and is refused for that reason.
    archive.SetRewardTimes(1);
    EXPECT_FALSE(manager.UnlockRewardWeapon(2));
    EXPECT_FALSE(manager.UnlockRewardWeapon(3)) << "not offered for videos";
    archive.SetRewardTimes(3);
    EXPECT_TRUE(manager.UnlockRewardWeapon(2));
    EXPECT_EQ(manager.weapons[2].stars, 1);
    EXPECT_EQ(archive.GetFirstWeaponIndex(), 3);
    EXPECT_EQ(archive.GetRewardTimes(), 3) << "the video counter is never lowered";

    // Granting a weapon that is already owned must not reset it to one star, but it still becomes
    // the selected weapon.
    manager.weapons[0].stars = 4;
    manager.GrantWeapon(0);
    EXPECT_EQ(manager.weapons[0].stars, 4);
    EXPECT_EQ(archive.GetFirstWeaponIndex(), 1);
}

TEST_F(WeaponCatalogueTest, ACatalogueMistakeNamesTheFileLineAndField)
{
    // The bad price stands on the third line of the text, which is where the :3: in the expected
    // message comes from. A value of the wrong type discards the whole catalogue with a single
    // error.
    WriteContent("DataConfig/WeaponItems.json", "[\n  {\"id\": 1},\n  {\"id\": 2, \"price\": \"cheap\"}\n]\n");
    {
        engine::LogCapture log;
        EXPECT_TRUE(WeaponManager::LoadCatalogue().empty());
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_THAT(log.errors()[0], HasSubstr("DataConfig/WeaponItems.json:3:"));
        EXPECT_THAT(log.errors()[0], HasSubstr("field 'price'"));
    }
    // These mistakes have the right types, so each is corrected and logged while the records are
    // kept. The id becomes its position, the short updateAddPro falls back to the default, and
    // negative amounts become 0. That makes four errors: id, updateAddPro, price and one entry of
    // updateAddCost.
    WriteContent("DataConfig/WeaponItems.json",
                 "[{\"id\": 1}, {\"id\": 7, \"updateAddPro\": [1], \"price\": -5, \"updateAddCost\": [1, -2, 3]}]");
    // The inner block has closed the earlier capture, so the count below covers this load alone.
    engine::LogCapture log;
    const std::vector<WeaponItem> weapons = WeaponManager::LoadCatalogue();
    ASSERT_EQ(weapons.size(), 2u);
    EXPECT_EQ(weapons[1].id, 2);
    EXPECT_EQ(weapons[1].updateAddPro, WeaponItem().updateAddPro);
    EXPECT_EQ(weapons[1].price, 0);
    EXPECT_EQ(weapons[1].updateAddCost, (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(log.errors().size(), 4u);
    EXPECT_TRUE(log.Contains("has id 7"));
}

TEST_F(WeaponCatalogueTest, WeaponNumbersFindTheirRecords)
{
    WeaponManager manager(WeaponManager::LoadCatalogue());
    // Constructing a manager makes it the shared instance.
    EXPECT_EQ(WeaponManager::Instance(), &manager);
    EXPECT_EQ(manager.GetWeaponByNumber(0), nullptr) << "bare hands have no record and take no bonus";
    EXPECT_EQ(manager.GetWeaponByNumber(-1), nullptr);
    // Valid numbers run from 1 to the number of records, so size() is still valid and size() + 1
    // is not.
    EXPECT_EQ(manager.GetWeaponByNumber(static_cast<int>(manager.weapons.size()) + 1), nullptr);
    for (int number = 1; number <= static_cast<int>(manager.weapons.size()); ++number)
        EXPECT_EQ(manager.GetWeaponByNumber(number)->id, number);
}

} // namespace
} // namespace game
