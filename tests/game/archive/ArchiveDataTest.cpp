/*
 * Exercises ArchiveData as a typed layer over the shared key-value store: defaults, the key and
 * type behind each tested setter, clamping, the wallet operations with their events, the data
 * version and the generated display name. The fixture swaps in an in-memory store and listens on
 * the shared event bus, then undoes both, since the archive, bus and store are reached through
 * global access points. Most tests are tables of cases run in one loop; they write through the
 * archive and look into the store directly, or the reverse, so that a matching error in a getter
 * and its setter cannot hide.
 */
#include "game/archive/ArchiveData.h"

#include "engine/core/Random.h"
#include "engine/store/KeyValueStore.h"
#include "game/events/EventDispatcher.h"
#include "game/events/EventStringEnum.h"
#include "game/services/GamePlayData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace game {
namespace {

using engine::KeyValueStore;
// The two limits drive the saturation cases, where plain int arithmetic would overflow, which is
// undefined behaviour.
constexpr int maxInt = std::numeric_limits<int>::max();
constexpr int minInt = std::numeric_limits<int>::min();

// Counts the wallet events the archive raises.
class WalletWatcher {
public:
    void OnMoneyChanged(int before) { moneyBefore.push_back(before); }
    void OnTicketsChanged() { ++ticketEvents; }

    // Every reported balance is kept, so one comparison with a one-element list proves both the
    // value and that the event came exactly once.
    std::vector<int> moneyBefore;
    // A plain count is enough here, because the ticket handler receives no value.
    int ticketEvents = 0;
};

class ArchiveDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // InstallShared hands back the store that was in place; it is kept so that TearDown can
        // reinstall it. Each test therefore starts with an empty store.
        previousStore = KeyValueStore::InstallShared(KeyValueStore::OpenInMemory());
        // Listeners left by earlier code would otherwise also run on the events raised here.
        bus.Clear();
        bus.AddEventListener(EventStringEnum::OnMoneyNumChanged, &watcher, &WalletWatcher::OnMoneyChanged);
        bus.AddEventListener(EventStringEnum::OnTicketsNumChanged, &watcher, &WalletWatcher::OnTicketsChanged);
    }
    void TearDown() override
    {
        // The bus outlives the fixture and was given a pointer to watcher, so the listeners must
        // go before the fixture is destroyed.
        bus.Clear();
        KeyValueStore::InstallShared(std::move(previousStore));
    }

    // Looked up on each call instead of being held as a member reference: members are initialised
    // before SetUp installs the in-memory store, so a reference bound then would name the wrong
    // one.
    KeyValueStore& store() { return KeyValueStore::Shared(); }

    // Bound before SetUp swaps the store, so the tests count on the accessors reaching the shared
    // store at the time of each call.
    ArchiveData& archive = ArchiveData::GetInstance();
    EventManager& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
    WalletWatcher watcher;
    std::unique_ptr<KeyValueStore> previousStore;
};

using Read = std::variant<int, float, bool, std::string>;

TEST_F(ArchiveDataTest, AFreshInstallationReadsTheDefaultsAndStoresNothing)
{
    struct Case {
        const char* what;
        // The getter's return type picks the variant alternative, and variants are equal only if
        // the alternatives match too. A getter returning int 0 where false is expected would fail.
        std::function<Read()> read;
        Read expected;
    };
    // Not every default is zero: the selected weapon is 4, the video draws are 3 and sensitivity
    // is 0.6. The last three rows have no default of their own and return the fallback the caller
    // passes, such as 7. The display name is absent because its default is random; it has its own
    // test below.
    const std::vector<Case> cases = {
        {"gold", [&] { return archive.GetPlayerMoney(); }, 0},
        {"tickets", [&] { return archive.GetPlayerTickets(); }, 0},
        {"grenades", [&] { return archive.GetGrenadeNum(); }, 1},
        {"health kits", [&] { return archive.GetHealthNum(); }, 1},
        {"selected weapon", [&] { return archive.GetFirstWeaponIndex(); }, 4},
        {"selected character", [&] { return archive.GetFirstCharacterIndex(); }, 0},
        {"trial weapon", [&] { return archive.GetPlayerTryWeaponName(); }, std::string("null")},
        {"reward videos", [&] { return archive.GetRewardTimes(); }, 0},
        {"head picture", [&] { return archive.GetSelfHeadSpriteIndex(); }, -1},
        {"kills", [&] { return archive.GetKillNum(); }, 0},
        {"headshots", [&] { return archive.GetHeadshotNum(); }, 0},
        {"data version", [&] { return archive.GetLocalSavedVersion(); }, 0},
        {"map level", [&] { return archive.GetMapLevel("NormalMap0"); }, 0},
        {"team mode wins", [&] { return archive.GetMapLevel("TeamMode"); }, 0},
        {"map unlocked", [&] { return archive.GetIsUnLockedNum("NormalMap5"); }, 0},
        {"choose type", [&] { return archive.GetChooseType(); }, 0},
        {"chosen solo map", [&] { return archive.GetChooseNormalMapName(); }, std::string()},
        {"chosen battle map", [&] { return archive.GetChooseMapName(); }, std::string()},
        {"team time limit", [&] { return archive.GetTeamTimeLimit(); }, std::string()},
        {"team time limit set", [&] { return archive.HasTeamRewardTimeSet(); }, false},
        {"team wins", [&] { return archive.GetTeamWins(); }, 0},
        {"team reward index", [&] { return archive.GetTeamWinsRewardIndex(); }, -1},
        {"team reward", [&] { return archive.GetTeamWinsReward(); }, 0},
        {"team reward set", [&] { return archive.HasWinsRewardSet(); }, false},
        {"sensitivity", [&] { return archive.GetSensivityValue(); }, 0.6f},
        {"music", [&] { return archive.GetMusicIsOn(); }, true},
        {"sound", [&] { return archive.GetSoundIsOn(); }, true},
        {"automatic firing", [&] { return archive.GetAutoShootIsOn(); }, true},
        {"aim assistance", [&] { return archive.GetAutoAimIsOn(); }, true},
        {"blood colour", [&] { return archive.GetBloodColor(); }, 0},
        {"custom control", [&] { return archive.GetCustomButtonSize(3, "Scale"); }, 0.0f},
        {"custom layout saved", [&] { return archive.GetHasCustomButtonSize(); }, false},
        {"first play", [&] { return archive.GetFirstPlayGame(); }, false},
        {"first upgrade", [&] { return archive.GetFirstUpdateWeapon(); }, false},
        {"ticket spin offered", [&] { return archive.GetFirstTimeTicketsSpin(); }, false},
        {"ticket spin done", [&] { return archive.GetHasTicketsSpin(); }, false},
        {"no-bullet hint", [&] { return archive.GetIsShowNoBullet(); }, false},
        {"no-time hint", [&] { return archive.GetIsShowNoTime(); }, false},
        {"rated", [&] { return archive.GetIsRateUsFiveStars(); }, false},
        {"free draw day", [&] { return archive.GetLastFreeLuckDrawDay(); }, -1},
        {"video draw day", [&] { return archive.GetLastWatchMovieLuckDrawDay(); }, -1},
        {"video draws", [&] { return archive.GetLastWatchMovieTimes(); }, 3},
        {"plain int", [&] { return archive.GetLocalArchiveData("gamePlayCount", 7); }, 7},
        {"plain float", [&] { return archive.GetLocalArchiveData("lastDay", 0.5f); }, 0.5f},
        {"plain string", [&] { return archive.GetLocalArchiveData("InitTalentData", "true"); }, std::string("true")},
    };
    for (const auto& testCase : cases) EXPECT_EQ(testCase.read(), testCase.expected) << testCase.what;
    // Reading must not write a default back, or a mere look at a setting would create an entry for
    // it.
    EXPECT_TRUE(store().Entries().empty());
}

// The keys are shared with the subsystems that address the store directly and with the cloud
// record, so each accessor must write its own key with its own type.
TEST_F(ArchiveDataTest, EachSetterWritesItsKeyAndItsGetterReadsItBack)
{
    struct Case {
        std::function<void()> write;
        std::function<Read()> read;
        std::string key;
        // The raw value in the store, which can differ in type from what the getter returns:
        // switching music off stores the int 0, while GetMusicIsOn returns the bool false.
        KeyValueStore::Value stored;
        Read expected;
    };
    // Some keys are built from the arguments: control 12 with "PX" becomes "Custom12PX", and
    // "level3" gets the prefix "IsCostMapss_", while a map level is stored under the bare map
    // name. Two rows pair a setter with a Has... reader to show that presence is what counts: an
    // empty time limit and a reward of 0 both read as set, though the ordinary getters return
    // those same values when nothing is stored.
    const std::vector<Case> cases = {
        {[&] { archive.SetPlayerMoney(250); }, [&] { return archive.GetPlayerMoney(); }, "PlayerMoney", 250, 250},
        {[&] { archive.SetPlayerTickets(12); }, [&] { return archive.GetPlayerTickets(); }, "PlayerTickets", 12, 12},
        {[&] { archive.SetGrenadeNum(5); }, [&] { return archive.GetGrenadeNum(); }, "CsShootGrenadeNum", 5, 5},
        {[&] { archive.SetHealthNum(0); }, [&] { return archive.GetHealthNum(); }, "CsShootHealthNum", 0, 0},
        {[&] { archive.SetFirstWeaponIndex(9); }, [&] { return archive.GetFirstWeaponIndex(); }, "FirstWeapon", 9, 9},
        {[&] { archive.SetFirstCharacterIndex(2); }, [&] { return archive.GetFirstCharacterIndex(); }, "FirstCharacter", 2, 2},
        {[&] { archive.SetPlayerTryWeaponName("AK47"); }, [&] { return archive.GetPlayerTryWeaponName(); },
         "TryWeaponString", std::string("AK47"), std::string("AK47")},
        {[&] { archive.SetRewardTimes(3); }, [&] { return archive.GetRewardTimes(); }, "RewardTimes", 3, 3},
        {[&] { archive.SetSelfName("Ana"); }, [&] { return archive.GetSelfName(); }, "SelfName", std::string("Ana"),
         std::string("Ana")},
        {[&] { archive.SetSelfHeadSpriteIndex(4); }, [&] { return archive.GetSelfHeadSpriteIndex(); }, "SelfHeadIndex", 4, 4},
        {[&] { archive.SetKillNum(77); }, [&] { return archive.GetKillNum(); }, "KillNum", 77, 77},
        {[&] { archive.SetHeadshotNum(8); }, [&] { return archive.GetHeadshotNum(); }, "HeadshotNum", 8, 8},
        {[&] { archive.SetLocalSavedVersion(40); }, [&] { return archive.GetLocalSavedVersion(); }, "SavedDataVersion", 40, 40},
        {[&] { archive.SetMapLevel("NormalMap3", 6); }, [&] { return archive.GetMapLevel("NormalMap3"); }, "NormalMap3", 6, 6},
        {[&] { archive.SetMapLevel("SoloMode", 2); }, [&] { return archive.GetMapLevel("SoloMode"); }, "SoloMode", 2, 2},
        {[&] { archive.SetIsUnLockedNum("level3", 1); }, [&] { return archive.GetIsUnLockedNum("level3"); },
         "IsCostMapss_level3", 1, 1},
        {[&] { archive.SetChooseType(2); }, [&] { return archive.GetChooseType(); }, "ChooseType", 2, 2},
        {[&] { archive.SetChooseNormalMapName("NormalMap1"); }, [&] { return archive.GetChooseNormalMapName(); },
         "ChooseNormalMapName", std::string("NormalMap1"), std::string("NormalMap1")},
        {[&] { archive.SetTeamTimeLimit(""); }, [&] { return archive.HasTeamRewardTimeSet(); }, "TeamTimeLimit",
         std::string(), true},
        {[&] { archive.SetTeamTimeLimit("2/3/2025 10:00:00 AM"); }, [&] { return archive.GetTeamTimeLimit(); },
         "TeamTimeLimit", std::string("2/3/2025 10:00:00 AM"), std::string("2/3/2025 10:00:00 AM")},
        {[&] { archive.SetTeamWins(10); }, [&] { return archive.GetTeamWins(); }, "TeamWins", 10, 10},
        {[&] { archive.SetTeamWinsRewardIndex(1); }, [&] { return archive.GetTeamWinsRewardIndex(); },
         "TeamWinsRewardIndex", 1, 1},
        {[&] { archive.SetTeamWinsReward(0); }, [&] { return archive.HasWinsRewardSet(); }, "TeamWinsReward", 0, true},
        {[&] { archive.SetTeamWinsReward(1); }, [&] { return archive.GetTeamWinsReward(); }, "TeamWinsReward", 1, 1},
        {[&] { archive.SetSensivityValue(0.25f); }, [&] { return archive.GetSensivityValue(); }, "Sensivity", 0.25f, 0.25f},
        {[&] { archive.SetMusicIsOn(0); }, [&] { return archive.GetMusicIsOn(); }, "IsMusicOn", 0, false},
        {[&] { archive.SetSoundIsOn(0); }, [&] { return archive.GetSoundIsOn(); }, "IsSoundOn", 0, false},
        {[&] { archive.SetAutoShootIsOn(0); }, [&] { return archive.GetAutoShootIsOn(); }, "IsShootOn", 0, false},
        {[&] { archive.SetAutoAimIsOn(0); }, [&] { return archive.GetAutoAimIsOn(); }, "IsAimOn", 0, false},
        {[&] { archive.SetBloodColor(2); }, [&] { return archive.GetBloodColor(); }, "BloodColor", 2, 2},
        {[&] { archive.SetCustomButtonSize(12, "PX", -3.5f); }, [&] { return archive.GetCustomButtonSize(12, "PX"); },
         "Custom12PX", -3.5f, -3.5f},
        {[&] { archive.SetHasCustomButtonSize(); }, [&] { return archive.GetHasCustomButtonSize(); }, "HasCustomButtonSize",
         1, true},
        {[&] { archive.SetFirstPlayGame(); }, [&] { return archive.GetFirstPlayGame(); }, "FirstPlayGame", 1, true},
        {[&] { archive.SetFirstUpdateWeapon(); }, [&] { return archive.GetFirstUpdateWeapon(); }, "FirstUpdateWeapon", 1, true},
        {[&] { archive.SetFirstTimeTicketsSpin(); }, [&] { return archive.GetFirstTimeTicketsSpin(); },
         "FirstTimeTicketsSpin", 1, true},
        {[&] { archive.SetHasTicketsSpin(); }, [&] { return archive.GetHasTicketsSpin(); }, "HasTicketsSpin", 1, true},
        {[&] { archive.SetIsShowNoBullet(true); }, [&] { return archive.GetIsShowNoBullet(); }, "ShowNoBullet", 1, true},
        {[&] { archive.SetIsShowNoTime(1); }, [&] { return archive.GetIsShowNoTime(); }, "ShowNoTime", 1, true},
        {[&] { archive.SetIsRateUsFiveStars(true); }, [&] { return archive.GetIsRateUsFiveStars(); }, "isRated", 1, true},
        {[&] { archive.SetLastFreeLuckDrawDay(31); }, [&] { return archive.GetLastFreeLuckDrawDay(); }, "FreeLuckDrawDay",
         31, 31},
        {[&] { archive.SetLastWatchMovieDrawDay(14); }, [&] { return archive.GetLastWatchMovieLuckDrawDay(); },
         "FreeWatchMovieLuckDrawDay", 14, 14},
        {[&] { archive.SetLastWatchMovieTimes(0); }, [&] { return archive.GetLastWatchMovieTimes(); }, "FreeWatchMovieTimes",
         0, 0},
        {[&] { archive.SetLocalArchiveData("killCount", 4); }, [&] { return archive.GetLocalArchiveData("killCount", 0); },
         "killCount", 4, 4},
        {[&] { archive.SetLocalArchiveData("lastDay", 1.5e9f); }, [&] { return archive.GetLocalArchiveData("lastDay", 0.0f); },
         "lastDay", 1.5e9f, 1.5e9f},
        {[&] { archive.SetLocalArchiveData("Day1Bonus", "true"); },
         [&] { return archive.GetLocalArchiveData("Day1Bonus", "false"); }, "Day1Bonus", std::string("true"),
         std::string("true")},
    };
    for (const auto& testCase : cases) {
        // Emptying the store for every case means that whatever it holds afterwards was written by
        // this one setter.
        store().DeleteAll();
        testCase.write();
        const auto entries = store().Entries();
        // Exactly one entry shows that the setter touched no second key, not even the data
        // version. It is an ASSERT because the next lines index entries[0].
        ASSERT_EQ(entries.size(), 1u) << testCase.key;
        EXPECT_EQ(entries[0].key, testCase.key);
        EXPECT_EQ(entries[0].value, testCase.stored) << testCase.key;
        EXPECT_EQ(testCase.read(), testCase.expected) << testCase.key;
    }
    // The watcher is not cleared inside the loop, so this covers the whole table, including
    // SetPlayerMoney and SetPlayerTickets. Code that needs listeners told of a new balance has to
    // go through UseMoney or UseTickets.
    EXPECT_TRUE(watcher.moneyBefore.empty()) << "plain setters raise no event";
    EXPECT_EQ(watcher.ticketEvents, 0);
}

TEST_F(ArchiveDataTest, CountsThatCannotBeNegativeAreStoredAsZero)
{
    archive.SetGrenadeNum(-3);
    archive.SetHealthNum(-1);
    archive.SetPlayerMoney(minInt);
    archive.SetPlayerTickets(-10);
    // The fallback 99 would come back if the key were missing, so a 0 proves that zero was really
    // written. Reading through GetPlayerMoney could not tell the two apart, as its default is also
    // 0.
    EXPECT_EQ(store().GetInt("CsShootGrenadeNum", 99), 0);
    EXPECT_EQ(store().GetInt("CsShootHealthNum", 99), 0);
    EXPECT_EQ(store().GetInt("PlayerMoney", 99), 0);
    EXPECT_EQ(store().GetInt("PlayerTickets", 99), 0);
}

TEST_F(ArchiveDataTest, BooleanSettingsAreOnlyForAStoredOne)
{
    struct Case {
        const char* key;
        std::function<bool()> read;
    };
    const std::vector<Case> cases = {
        {"IsMusicOn", [&] { return archive.GetMusicIsOn(); }},
        {"IsSoundOn", [&] { return archive.GetSoundIsOn(); }},
        {"IsShootOn", [&] { return archive.GetAutoShootIsOn(); }},
        {"IsAimOn", [&] { return archive.GetAutoAimIsOn(); }},
        {"HasCustomButtonSize", [&] { return archive.GetHasCustomButtonSize(); }},
        {"HasTicketsSpin", [&] { return archive.GetHasTicketsSpin(); }},
        {"isRated", [&] { return archive.GetIsRateUsFiveStars(); }},
    };
    for (const auto& testCase : cases) {
        // Only exactly 1 reads as true; other non-zero values do not. For settings that default to
        // on, such as music, this also shows that a stored 0 is kept apart from a missing key,
        // which would read as true.
        for (const int stored : {2, -1, 0}) {
            store().SetInt(testCase.key, stored);
            EXPECT_FALSE(testCase.read()) << testCase.key << " holding " << stored;
        }
        store().SetInt(testCase.key, 1);
        EXPECT_TRUE(testCase.read()) << testCase.key;
    }
}

TEST_F(ArchiveDataTest, UseMoneyStoresTheClampedBalanceAndReportsTheOldOne)
{
    struct Case {
        int before;
        int moneyUse;
        int after;
    };
    // The result is before minus moneyUse, held between 0 and maxInt, so a negative use is a gain.
    // 300 - 500 is -200 and becomes 0; maxInt - 10 plus 100 is cut to maxInt. Negating minInt does
    // not fit in an int, so the sum needs a wider type. A negative start enters the sum as it is:
    // -50 + 2147483648 = 2147483598, which is maxInt - 49; raising it to 0 first would give
    // maxInt.
    const std::vector<Case> cases = {
        {300, 500, 0},
        {300, -120, 420},
        {300, 300, 0},
        {0, 0, 0},
        {maxInt - 10, -100, maxInt},  // a reward on a full wallet
        {maxInt, minInt, maxInt},     // the largest refund there is
        {100, maxInt, 0},
        {-50, 10, 0},                 // a restored save that went below zero
        {-50, minInt, maxInt - 49},
    };
    int version = 0;
    for (const auto& testCase : cases) {
        // Written straight to the store, since SetPlayerMoney would turn the -50 cases into 0.
        store().SetInt("PlayerMoney", testCase.before);
        watcher.moneyBefore.clear();
        archive.UseMoney(testCase.moneyUse);
        EXPECT_EQ(archive.GetPlayerMoney(), testCase.after) << testCase.before << " - " << testCase.moneyUse;
        // The event carries the balance exactly as it was stored, negative ones included, and it
        // is raised even when nothing changes, as in the 0 - 0 case.
        EXPECT_EQ(watcher.moneyBefore, std::vector<int>{testCase.before});
        // Each call also raises the data version by one, whatever the amount. The version is not
        // reset between cases, so the expected number keeps climbing with the loop.
        EXPECT_EQ(archive.GetLocalSavedVersion(), ++version);
    }
    EXPECT_EQ(watcher.ticketEvents, 0);
}

TEST_F(ArchiveDataTest, UseTicketsStoresTheClampedBalanceAndReportsTheChange)
{
    struct Case {
        int before;
        int ticketUse;
        int after;
    };
    // The same rule as for money: 5 - 10 stops at 0, maxInt - 1 plus 2 stops at maxInt, and 1 -
    // minInt would be 2147483649, two above the int limit.
    const std::vector<Case> cases = {
        {0, -10, 10},
        {5, 10, 0},
        {25, 5, 20},
        {maxInt - 1, -2, maxInt},
        {1, minInt, maxInt},
    };
    // One counter serves both checks in the loop, as each call should raise one event and add one
    // to the version, both starting from 0.
    int events = 0;
    for (const auto& testCase : cases) {
        store().SetInt("PlayerTickets", testCase.before);
        archive.UseTickets(testCase.ticketUse);
        EXPECT_EQ(archive.GetPlayerTickets(), testCase.after) << testCase.before << " - " << testCase.ticketUse;
        // The increment happens here, so the version check that follows must stay after this line.
        EXPECT_EQ(watcher.ticketEvents, ++events);
        EXPECT_EQ(archive.GetLocalSavedVersion(), events);
    }
    EXPECT_TRUE(watcher.moneyBefore.empty());
}

TEST_F(ArchiveDataTest, TheLocalDataVersionRisesByOneAndNeverWraps)
{
    // With nothing stored the version reads as 0, so the first rise gives 1.
    GamePlayData::AddLocalDataVersion();
    EXPECT_EQ(archive.GetLocalSavedVersion(), 1);
    // At the limit one more step would overflow a signed int; the version has to stay where it is
    // instead.
    archive.SetLocalSavedVersion(maxInt);
    GamePlayData::AddLocalDataVersion();
    EXPECT_EQ(archive.GetLocalSavedVersion(), maxInt);
}

TEST_F(ArchiveDataTest, AnUnsetDisplayNameIsDrawnAnewOnEveryRead)
{
    // The fixed seed makes the test repeatable. Two independent draws could by chance be equal,
    // and the comparison of first and second below would then fail.
    engine::Random::InitState(20240611);
    const std::string first = archive.GetSelfName();
    const std::string second = archive.GetSelfName();
    EXPECT_THAT(first, testing::MatchesRegex("Player[0-9]{4}"));
    EXPECT_THAT(second, testing::MatchesRegex("Player[0-9]{4}"));
    EXPECT_NE(first, second);
    // A drawn name is not saved by reading it, so a caller that needs a lasting name has to store
    // it with SetSelfName.
    EXPECT_FALSE(store().HasKey("SelfName"));

    // Starting each bound at the opposite extreme lets the first draw replace both.
    int lowest = maxInt;
    int highest = minInt;
    // There are 8999 possible numbers, so 50000 draws hit each one between five and six times on
    // average, enough to expect both ends of the range to turn up.
    for (int draw = 0; draw < 50000; ++draw) {
        // "Player" is six characters long, so substr(6) leaves the digits: "Player4821" gives
        // 4821.
        const int number = std::stoi(archive.GetSelfName().substr(6));
        lowest = std::min(lowest, number);
        highest = std::max(highest, number);
    }
    EXPECT_EQ(lowest, 1000);
    // The upper end is 9998, so 9999 is not drawn although it would also fit the four-digit
    // pattern.
    EXPECT_EQ(highest, 9998);
}

} // namespace
} // namespace game
