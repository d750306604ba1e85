#include "InventoryScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "game/hud/ChangeControlMotion.h"
#include "game/weapons/WeaponChooseInGame.h"

#include <algorithm>
#include <ostream>

namespace game::testing {
namespace {

TEST_F(InventoryTest, StartNumbersWeaponsByOrderAndReadsOwnershipFromTheCatalogue)
{
    archive().SetGrenadeNum(2);
    PlayerWeapons& pw = StartInventory();
    for (int i = 0; i < kWeaponCount; ++i) EXPECT_EQ(weapons[i]->weaponNumber, i);
    // The first two records are always owned; the grenade follows the archive's count.
    EXPECT_TRUE(weapons[kPistol]->haveWeapon);
    EXPECT_TRUE(weapons[kRifle]->haveWeapon);
    EXPECT_FALSE(weapons[kShotgun]->haveWeapon);
    EXPECT_TRUE(weapons[kGrenade]->haveWeapon);
    EXPECT_EQ(weapons[kGrenade]->ammo, 2);
    EXPECT_EQ(weapons[kRifle]->ammo, 42);
    EXPECT_EQ(pw.grenadeWeapon, kGrenade);
    // The backup pistol is not counted and the grenade does not count either.
    EXPECT_FALSE(weapons[kPistol]->droppable);
    EXPECT_EQ(pw.totalWeapons, 1);
}

struct FirstWeaponCase {
    const char* name;
    int storedFirst;
    bool ownShotgun;
    const char* trial;
    int expected;
    bool expectError;
};

void PrintTo(const FirstWeaponCase& c, std::ostream* out) { *out << c.name; }

class FirstWeaponTest : public InventoryTest, public ::testing::WithParamInterface<FirstWeaponCase> {};

TEST_P(FirstWeaponTest, FirstWeaponComesFromTheArchiveOrTheTrial)
{
    const FirstWeaponCase& c = GetParam();
    archive().SetFirstWeaponIndex(c.storedFirst);
    archive().SetPlayerTryWeaponName(c.trial);
    weapons[kShotgun]->haveWeapon = c.ownShotgun;
    PlayerWeapons& pw = StartInventory();
    EXPECT_EQ(pw.currentWeapon, c.expected);
    EXPECT_TRUE(weapons[static_cast<std::size_t>(c.expected)]->gameObject().activeSelf());
    EXPECT_TRUE(weapons[static_cast<std::size_t>(c.expected)]->haveWeapon);
    EXPECT_EQ(archive().GetPlayerTryWeaponName(), "null") << "a trial lasts one match";
    EXPECT_EQ(catalogue->tryWeaponName, c.trial);
    const bool inventoryError = std::any_of(errors.begin(), errors.end(),
                                            [](const std::string& line) { return line.find("PlayerWeapons") == 0; });
    EXPECT_EQ(inventoryError, c.expectError);
}

INSTANTIATE_TEST_SUITE_P(
    Inventory, FirstWeaponTest,
    ::testing::Values(FirstWeaponCase{"FreshArchiveWithoutWeapon4", 4, false, "null", 1, false},
                      FirstWeaponCase{"FreshArchiveOwningWeapon4", 4, true, "null", 4, false},
                      FirstWeaponCase{"StoredWeaponPastTheOrder", 42, true, "null", 1, true},
                      FirstWeaponCase{"NegativeStoredWeapon", -3, false, "null", 1, true},
                      FirstWeaponCase{"TrialWeapon", 4, false, "Sniper", 5, false},
                      FirstWeaponCase{"TrialMatchingNothing", 2, false, "NoSuchGun", 2, false}),
    [](const ::testing::TestParamInfo<FirstWeaponCase>& param) { return std::string(param.param.name); });

TEST_F(InventoryTest, RefreshingOwnershipMidMatchKeepsReservesAndNeverTakesOwnershipAway)
{
    archive().SetGrenadeNum(3);
    PlayerWeapons& pw = StartInventory();
    weapons[kRifle]->ammo = 7;
    weapons[kShotgun]->haveWeapon = true; // taken from a pickup
    archive().SetGrenadeNum(1);
    pw.RefreshWeaponOwn(0);
    EXPECT_EQ(weapons[kRifle]->ammo, 7);
    EXPECT_TRUE(weapons[kShotgun]->haveWeapon);
    EXPECT_EQ(weapons[kGrenade]->ammo, 1);
}

TEST_F(InventoryTest, SwitchLowersForAMomentAndBlocksForTheSwitchTime)
{
    archive().SetFirstWeaponIndex(kPistol);
    PlayerWeapons& pw = StartInventory();
    Settle();
    ASSERT_FALSE(pw.switching);
    pw.StartSelectWeapon(kRifle);
    runtime.Tick();
    EXPECT_TRUE(pw.switching);
    EXPECT_EQ(pw.currentWeapon, kPistol) << "the old weapon stays until it is lowered";
    FinishSwitch();
    EXPECT_EQ(pw.currentWeapon, kRifle);
    EXPECT_EQ(pw.CurrentWeaponBehaviorComponent.get(), weapons[kRifle]);
    EXPECT_TRUE(weapons[kRifle]->gameObject().activeSelf());
    EXPECT_FALSE(weapons[kPistol]->gameObject().activeSelf());
    EXPECT_FALSE(weapons[kHands]->haveWeapon);
    runtime.RunFor(PlayerWeapons::kSwitchDuration);
    EXPECT_FALSE(pw.switching);
}

TEST_F(InventoryTest, RefusedSwitchLeavesTheHeldWeaponAsItWas)
{
    archive().SetFirstWeaponIndex(kRifle);
    PlayerWeapons& pw = StartInventory();
    Settle();
    struct Refusal {
        const char* name;
        int index;
        std::function<void()> arrange;
    };
    const Refusal refusals[] = {
        {"not owned", kShotgun, [] {}},
        {"outside the order", 17, [] {}},
        {"not selectable by cycling", kPistol, [&] { weapons[kPistol]->cycleSelect = false; }},
        {"weapon hidden", kPistol, [&] { walker->hideWeapon = true; }},
        {"grenade pull pending", kPistol, [&] { pw.pullGrenadeState = true; }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        r.arrange();
        const float lastSwitch = pw.switchTime;
        pw.StartSelectWeapon(r.index);
        FinishSwitch();
        EXPECT_EQ(pw.currentWeapon, kRifle);
        EXPECT_EQ(pw.CurrentWeaponBehaviorComponent.get(), weapons[kRifle]);
        EXPECT_EQ(pw.switchTime, lastSwitch);
        EXPECT_TRUE(weapons[kRifle]->gameObject().activeSelf());
        weapons[kPistol]->cycleSelect = true;
        walker->hideWeapon = false;
        pw.pullGrenadeState = false;
    }
}

TEST_F(InventoryTest, OffhandGrenadeLoopUsesTheGrenadeWeaponsOwnCount)
{
    archive().SetFirstWeaponIndex(kRifle);
    archive().SetGrenadeNum(2);
    PlayerWeapons& pw = StartInventory();
    Settle();
    input->grenadeHold = true;
    runtime.Tick();
    EXPECT_TRUE(pw.offhandThrowActive);
    EXPECT_TRUE(pw.pullGrenadeState);
    EXPECT_EQ(pw.prevWepToGrenIndex, kRifle);
    FinishSwitch();
    EXPECT_EQ(pw.currentWeapon, kGrenade);

    // The archive is empty, but grenades picked up this match are still in the weapon.
    archive().SetGrenadeNum(0);
    weapons[kGrenade]->ammo = 1;
    input->grenadeHold = false;
    pw.grenadeThrownState = true;
    runtime.Tick();
    EXPECT_TRUE(pw.pullGrenadeState);
    EXPECT_TRUE(input->grenadeHold) << "the next grenade is pulled at once";
    EXPECT_EQ(pw.currentWeapon, kGrenade);

    weapons[kGrenade]->ammo = 0;
    pw.grenadeThrownState = true;
    runtime.Tick();
    EXPECT_FALSE(pw.pullGrenadeState);
    EXPECT_FALSE(pw.offhandThrowActive);
    FinishSwitch();
    EXPECT_EQ(pw.currentWeapon, kRifle);
    EXPECT_FLOAT_EQ(weapons[kRifle]->readyTimeAmt, weapons[kRifle]->readyTime * weapons[kRifle]->offhandThrowReadyMod);
}

TEST_F(InventoryTest, GrenadeCyclingSkipsTypesWithoutGrenadesAndShowsTheChoice)
{
    archive().SetFirstWeaponIndex(kRifle);
    PlayerWeapons& pw = StartInventory([&](PlayerWeapons& p) {
        // A second grenade type in the slot of the sniper rifle, and the shotgun standing for a third.
        p.grenadeOrder.emplace_back(&weapons[kShotgun]->gameObject());
        p.grenadeOrder.emplace_back(&weapons[kSniper]->gameObject());
    });
    Settle();
    weapons[kShotgun]->haveWeapon = false; // not owned
    weapons[kSniper]->haveWeapon = true;
    weapons[kSniper]->ammo = 2;
    pw.CycleGrenade();
    EXPECT_EQ(pw.currentGrenade, 2);
    EXPECT_EQ(pw.grenadeWeapon, kSniper);
    EXPECT_EQ(pw.GrenadeWeaponBehaviorComponent.get(), weapons[kSniper]);
    EXPECT_TRUE(pw.displayingGrenade);
    FinishSwitch();
    EXPECT_EQ(pw.currentWeapon, kSniper);
    runtime.RunFor(PlayerWeapons::kGrenadeShowTime);
    EXPECT_EQ(pw.currentWeapon, kRifle) << "the held weapon comes back after the display";
    runtime.RunFor(PlayerWeapons::kGrenadeDisplayDuration);
    EXPECT_FALSE(pw.displayingGrenade);

    // Only the selected type has grenades: cycling wraps round to it and changes nothing.
    weapons[kSniper]->ammo = 0;
    weapons[kGrenade]->ammo = 0;
    pw.CycleGrenade();
    EXPECT_EQ(pw.grenadeWeapon, kSniper);
}

TEST_F(InventoryTest, DeathDropsAShortLivedCopyAndSwitchesToBareHands)
{
    archive().SetFirstWeaponIndex(kRifle);
    engine::GameObject* dropTemplate = engine::GameObject::Create("RifleDrop");
    dropTemplate->SetActive(false);
    weapons[kRifle]->weaponDropObj = dropTemplate;
    PlayerWeapons& pw = StartInventory();
    Settle();
    player->hitPoints = 0.0f;
    runtime.Tick();
    EXPECT_TRUE(pw.DeadDropped());
    EXPECT_FALSE(weapons[kRifle]->haveWeapon);
    auto copies = [] {
        int n = 0;
        for (engine::GameObject* o : engine::GameObject::AllObjects()) n += o->name().rfind("RifleDrop", 0) == 0;
        return n;
    };
    EXPECT_EQ(copies(), 1);
    FinishSwitch();
    EXPECT_EQ(pw.currentWeapon, kHands);
    runtime.RunFor(1.0f);
    EXPECT_EQ(copies(), 0);
    runtime.RunFor(1.0f);
    EXPECT_EQ(pw.currentWeapon, kHands) << "the drop happens once";
}

TEST_F(InventoryTest, DroppingTheLastCountedWeaponFallsBackToTheBackup)
{
    archive().SetFirstWeaponIndex(kRifle);
    PlayerWeapons& pw = StartInventory();
    Settle();
    ASSERT_EQ(pw.totalWeapons, 1);
    pw.DropWeapon(kRifle);
    EXPECT_EQ(pw.totalWeapons, 0);
    FinishSwitch();
    EXPECT_EQ(pw.currentWeapon, kPistol);
    pw.DropWeapon(kShotgun); // not owned: nothing happens
    FinishSwitch();
    EXPECT_EQ(pw.currentWeapon, kPistol);
}

} // namespace
} // namespace game::testing

namespace game::testing {
namespace {

// Letting go of the fire button during an off-hand pull spends one grenade: one picked up this
// match while there is any, the archive's otherwise.
TEST_F(InventoryTest, ThrowSpendsPickedUpGrenadesBeforeTheArchives)
{
    struct Case {
        int pickedUp;
        int archiveAfter;
        int pickedUpAfter;
    };
    archive().SetFirstWeaponIndex(kRifle);
    archive().SetGrenadeNum(2);
    ChangeControlMotion* panel = engine::GameObject::Create("ControlPanel")->AddComponent<ChangeControlMotion>();
    PlayerWeapons& pw = StartInventory();
    Settle();
    for (const Case& c : {Case{1, 2, 0}, Case{0, 1, 0}}) {
        SCOPED_TRACE(c.pickedUp);
        panel->pickGrendaNum = c.pickedUp;
        input->grenadeHold = true;
        runtime.RunFor(1.0f);
        ASSERT_EQ(pw.currentWeapon, kGrenade);
        ASSERT_TRUE(pw.pullGrenadeState);
        engine::InputFeed::SetButton(InputControl::kFireButton, true);
        runtime.Tick();
        engine::InputFeed::SetButton(InputControl::kFireButton, false);
        runtime.Tick();
        EXPECT_EQ(archive().GetGrenadeNum(), c.archiveAfter);
        EXPECT_EQ(panel->pickGrendaNum, c.pickedUpAfter);
        input->grenadeHold = false;
        runtime.RunFor(2.0f);
    }
}

} // namespace
} // namespace game::testing

namespace game::testing {
namespace {

TEST_F(InventoryTest, ChooserSwitchesToAnOwnedWeaponAndRemembersItForTheNextMatch)
{
    archive().SetFirstWeaponIndex(kRifle);
    PlayerWeapons& pw = StartInventory();
    auto* chooser = engine::GameObject::Create("Chooser")->AddComponent<WeaponChooseInGame>();
    runtime.Tick();
    pw.pullGrenadeState = true;
    input->grenadeHold = true;
    chooser->ChooseWeapon(kPistol);
    EXPECT_EQ(pw.currentWeapon, kPistol);
    EXPECT_FALSE(pw.pullGrenadeState);
    EXPECT_FALSE(input->grenadeHold);
    EXPECT_EQ(archive().GetFirstWeaponIndex(), kPistol);
    EXPECT_FALSE(chooser->gameObject().activeSelf());

    chooser->gameObject().SetActive(true);
    for (int id : {kShotgun, 99}) {
        SCOPED_TRACE(id);
        chooser->ChooseWeapon(id);
        EXPECT_EQ(pw.currentWeapon, kPistol);
        EXPECT_EQ(archive().GetFirstWeaponIndex(), kPistol);
        EXPECT_TRUE(chooser->gameObject().activeSelf());
    }
}

} // namespace
} // namespace game::testing

namespace game::testing {
namespace {

TEST_F(InventoryTest, WeaponSoundPausesWhileTimeStandsStill)
{
    engine::AudioSource* first = root->AddComponent<engine::AudioSource>();
    engine::AudioSource* weaponSound = root->AddComponent<engine::AudioSource>();
    first->playOnAwake = weaponSound->playOnAwake = false;
    weaponSound->clip = std::make_shared<const engine::AudioClip>("loop", 1, 48000, std::vector<float>(480000, 0.0f));
    StartInventory();
    weaponSound->Play();
    ASSERT_TRUE(weaponSound->isPlaying());
    engine::Time::SetTimeScale(0.0f);
    runtime.Tick();
    EXPECT_FALSE(weaponSound->isPlaying());
    engine::Time::SetTimeScale(1.0f);
    runtime.Tick();
    EXPECT_TRUE(weaponSound->isPlaying());
}

} // namespace
} // namespace game::testing
