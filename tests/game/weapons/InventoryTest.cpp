/*
 * Tests the match inventory through whole scenes: which weapon a match starts with, how switches,
 * cycling, drops and grenade throws run over time, and how the in-match chooser picks a weapon. A
 * typical test writes the archive first, because the inventory reads it when it starts, then calls
 * StartInventory and lets the level settle. It then sets an input flag or calls the inventory,
 * runs the frames that the action needs and looks at the current weapon, ownership and counts.
 * Settling matters: before it, a switch takes effect at once, while after it the old weapon is
 * lowered first and further input is ignored until the switch is over.
 */
#include "InventoryScene.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "game/hud/ChangeControlMotion.h"
#include "game/player/CameraControl.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/weapons/WeaponChooseInGame.h"
#include "game/weapons/WeaponChooseItemInGame.h"

#include <algorithm>
#include <ostream>

namespace game::testing {
namespace {

TEST_F(InventoryTest, StartNumbersWeaponsByOrderAndReadsOwnershipFromTheCatalogue)
{
    // The count must be in the archive before the start, which copies it into the grenade weapon.
    archive().SetGrenadeNum(2);
    PlayerWeapons& pw = StartInventory();
    for (int i = 0; i < kWeaponCount; ++i) EXPECT_EQ(weapons[i]->weaponNumber, i);
    // The first two records are always owned; the grenade follows the archive's count.
    EXPECT_TRUE(weapons[kPistol]->haveWeapon);
    EXPECT_TRUE(weapons[kRifle]->haveWeapon);
    EXPECT_FALSE(weapons[kShotgun]->haveWeapon);
    EXPECT_TRUE(weapons[kGrenade]->haveWeapon);
    EXPECT_EQ(weapons[kGrenade]->ammo, 2);
    // The reserve comes from the record with id 2: 40 + 2 = 42.
    EXPECT_EQ(weapons[kRifle]->ammo, 42);
    EXPECT_EQ(pw.grenadeWeapon, kGrenade);
    // The backup pistol is not counted and the grenade does not count either.
    EXPECT_FALSE(weapons[kPistol]->droppable);
    // Pistol, rifle and grenade are owned, but only the rifle counts.
    EXPECT_EQ(pw.totalWeapons, 1);
}

// One start of a match. The stored index and the expected result are positions in the weapon
// order, and a trial of "null" means that no weapon is being tried.
struct FirstWeaponCase {
    const char* name;
    int storedFirst;
    bool ownShotgun;
    const char* trial;
    int expected;
    bool expectError;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; without it a failing case would be printed as raw bytes.
void PrintTo(const FirstWeaponCase& c, std::ostream* out) { *out << c.name; }

class FirstWeaponTest : public InventoryTest, public ::testing::WithParamInterface<FirstWeaponCase> {};

TEST_P(FirstWeaponTest, FirstWeaponComesFromTheArchiveOrTheTrial)
{
    const FirstWeaponCase& c = GetParam();
    archive().SetFirstWeaponIndex(c.storedFirst);
    archive().SetPlayerTryWeaponName(c.trial);
    // Set before the start, which adds ownership but does not take it away, so the shotgun is
    // still owned when the first weapon is chosen.
    weapons[kShotgun]->haveWeapon = c.ownShotgun;
    PlayerWeapons& pw = StartInventory();
    EXPECT_EQ(pw.currentWeapon, c.expected);
    EXPECT_TRUE(weapons[static_cast<std::size_t>(c.expected)]->gameObject().activeSelf());
    // Nothing gives the sniper rifle to the player in the trial case, so this also shows that a
    // tried weapon counts as owned during the match.
    EXPECT_TRUE(weapons[static_cast<std::size_t>(c.expected)]->haveWeapon);
    EXPECT_EQ(archive().GetPlayerTryWeaponName(), "null") << "a trial lasts one match";
    // The catalogue keeps the trial's name for the rest of the match although the archive has
    // already been reset.
    EXPECT_EQ(catalogue->tryWeaponName, c.trial);
    // Only lines that begin with the inventory's own name count, so an error logged by another
    // component cannot satisfy or break the case.
    const bool inventoryError = std::any_of(errors.begin(), errors.end(),
                                            [](const std::string& line) { return line.find("PlayerWeapons") == 0; });
    EXPECT_EQ(inventoryError, c.expectError);
}

// An index inside the order whose weapon is not owned falls back to the pistol silently, while 42
// and -3 lie outside the order and also log an error. A trial beats the stored weapon, 5 over 4; a
// trial name that matches no weapon leaves the stored 2 in force.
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
    // A value that differs from the catalogue's 42, so a refresh that filled the reserve again
    // would show.
    weapons[kRifle]->ammo = 7;
    weapons[kShotgun]->haveWeapon = true; // taken from a pickup
    archive().SetGrenadeNum(1);
    pw.RefreshWeaponOwn(0);
    EXPECT_EQ(weapons[kRifle]->ammo, 7);
    EXPECT_TRUE(weapons[kShotgun]->haveWeapon);
    // Unlike the rifle's reserve, the grenade count follows the archive again, from 3 down to 1.
    EXPECT_EQ(weapons[kGrenade]->ammo, 1);
}

TEST_F(InventoryTest, SwitchLowersForAMomentAndBlocksForTheSwitchTime)
{
    archive().SetFirstWeaponIndex(kPistol);
    PlayerWeapons& pw = StartInventory();
    // Without this the switch below would skip the lowering that the test wants to see.
    Settle();
    ASSERT_FALSE(pw.switching);
    pw.StartSelectWeapon(kRifle);
    // One frame is enough to begin the switch but far too short to finish the lowering.
    runtime.Tick();
    EXPECT_TRUE(pw.switching);
    EXPECT_EQ(pw.currentWeapon, kPistol) << "the old weapon stays until it is lowered";
    FinishSwitch();
    EXPECT_EQ(pw.currentWeapon, kRifle);
    EXPECT_EQ(pw.CurrentWeaponBehaviorComponent.get(), weapons[kRifle]);
    EXPECT_TRUE(weapons[kRifle]->gameObject().activeSelf());
    EXPECT_FALSE(weapons[kPistol]->gameObject().activeSelf());
    EXPECT_FALSE(weapons[kHands]->haveWeapon);
    // Together with the time already run this passes the full switch duration, after which the
    // inventory accepts switches again.
    runtime.RunFor(PlayerWeapons::kSwitchDuration);
    EXPECT_FALSE(pw.switching);
}

TEST_F(InventoryTest, RefusedSwitchLeavesTheHeldWeaponAsItWas)
{
    archive().SetFirstWeaponIndex(kRifle);
    PlayerWeapons& pw = StartInventory();
    Settle();
    // A reason to refuse a switch: the weapon asked for, and what to change in the scene so that
    // the refusal applies.
    struct Refusal {
        const char* name;
        int index;
        std::function<void()> arrange;
    };
    // The first two are refused because of the index itself. The other three ask for the owned
    // pistol and need one flag each, so no other reason can be the cause.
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
        // The time of the last switch must not move either, or a refused request would start a new
        // blocking period.
        const float lastSwitch = pw.switchTime;
        pw.StartSelectWeapon(r.index);
        // Waits as long as a real switch would need, so that a switch wrongly accepted would be
        // seen.
        FinishSwitch();
        EXPECT_EQ(pw.currentWeapon, kRifle);
        EXPECT_EQ(pw.CurrentWeaponBehaviorComponent.get(), weapons[kRifle]);
        EXPECT_EQ(pw.switchTime, lastSwitch);
        EXPECT_TRUE(weapons[kRifle]->gameObject().activeSelf());
        // All three flags are put back whichever case ran, so each case starts from a scene that
        // allows the switch.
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
    // Holding the grenade input pulls a grenade off-hand: the inventory remembers the rifle and
    // switches to the grenade by itself.
    input->grenadeHold = true;
    runtime.Tick();
    EXPECT_TRUE(pw.offhandThrowActive);
    EXPECT_TRUE(pw.pullGrenadeState);
    EXPECT_EQ(pw.prevWepToGrenIndex, kRifle);
    FinishSwitch();
    EXPECT_EQ(pw.currentWeapon, kGrenade);

    // The archive is empty, but grenades picked up this match are still in the weapon.
    archive().SetGrenadeNum(0);
    // The archive says 0 and the weapon says 1, so the next pull can only come from the weapon's
    // own count.
    weapons[kGrenade]->ammo = 1;
    input->grenadeHold = false;
    // Set by hand in place of a real throw; it tells the inventory that the grenade has left the
    // hand.
    pw.grenadeThrownState = true;
    runtime.Tick();
    EXPECT_TRUE(pw.pullGrenadeState);
    EXPECT_TRUE(input->grenadeHold) << "the next grenade is pulled at once";
    EXPECT_EQ(pw.currentWeapon, kGrenade);

    // With nothing left, the same signal ends the throw and brings back the remembered rifle.
    weapons[kGrenade]->ammo = 0;
    pw.grenadeThrownState = true;
    runtime.Tick();
    EXPECT_FALSE(pw.pullGrenadeState);
    EXPECT_FALSE(pw.offhandThrowActive);
    FinishSwitch();
    EXPECT_EQ(pw.currentWeapon, kRifle);
    // After an off-hand throw the rifle's ready time is scaled by its own factor instead of being
    // used in full.
    EXPECT_FLOAT_EQ(weapons[kRifle]->readyTimeAmt, weapons[kRifle]->readyTime * weapons[kRifle]->offhandThrowReadyMod);
}

TEST_F(InventoryTest, GrenadeCyclingSkipsTypesWithoutGrenadesAndShowsTheChoice)
{
    archive().SetFirstWeaponIndex(kRifle);
    // The grenade order becomes grenade, shotgun, sniper rifle at positions 0, 1 and 2. It is
    // extended before the start, which reads it.
    PlayerWeapons& pw = StartInventory([&](PlayerWeapons& p) {
        // A second grenade type in the slot of the sniper rifle, and the shotgun standing for a third.
        p.grenadeOrder.emplace_back(&weapons[kShotgun]->gameObject());
        p.grenadeOrder.emplace_back(&weapons[kSniper]->gameObject());
    });
    Settle();
    weapons[kShotgun]->haveWeapon = false; // not owned
    weapons[kSniper]->haveWeapon = true;
    weapons[kSniper]->ammo = 2;
    input->selectGrenPress = true;
    runtime.Tick();
    input->selectGrenPress = false;
    // From position 0 the cycle passes 1, which is not owned, and stops at 2. This index counts
    // within the grenade order, while grenadeWeapon is the position 5 in the weapon order.
    EXPECT_EQ(pw.currentGrenade, 2);
    EXPECT_EQ(pw.grenadeWeapon, kSniper);
    EXPECT_EQ(pw.GrenadeWeaponBehaviorComponent.get(), weapons[kSniper]);
    EXPECT_TRUE(pw.displayingGrenade);
    FinishSwitch();
    EXPECT_EQ(pw.currentWeapon, kSniper);
    // The chosen type is held up only for the show time; the display flag stays set longer and
    // clears after the display duration.
    runtime.RunFor(PlayerWeapons::kGrenadeShowTime);
    EXPECT_EQ(pw.currentWeapon, kRifle) << "the held weapon comes back after the display";
    runtime.RunFor(PlayerWeapons::kGrenadeDisplayDuration);
    EXPECT_FALSE(pw.displayingGrenade);

    // Only the selected type has grenades: cycling wraps round to it and changes nothing.
    weapons[kSniper]->ammo = 0;
    weapons[kGrenade]->ammo = 0;
    // From position 2 the cycle passes 0, which is empty, and 1, which is not owned, so it is back
    // at 2 after one round and must stop there.
    pw.CycleGrenade();
    EXPECT_EQ(pw.grenadeWeapon, kSniper);
}

TEST_F(InventoryTest, DeathDropsAShortLivedCopyAndSwitchesToBareHands)
{
    archive().SetFirstWeaponIndex(kRifle);
    engine::GameObject* dropTemplate = engine::GameObject::Create("RifleDrop");
    // Kept inactive so that the template itself does not take part in the scene; only its copies
    // do.
    dropTemplate->SetActive(false);
    weapons[kRifle]->weaponDropObj = dropTemplate;
    PlayerWeapons& pw = StartInventory();
    Settle();
    // Death is noticed from the hit points in the next frame; no damage call is needed.
    player->hitPoints = 0.0f;
    runtime.Tick();
    EXPECT_TRUE(pw.DeadDropped());
    EXPECT_FALSE(weapons[kRifle]->haveWeapon);
    // Matches the start of the name, since a copy may carry an addition to it. The counts expected
    // below, 1 and then 0, are for copies alone.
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
    // The player is still dead here, so a second drop or switch would happen in this time if death
    // were handled again in later frames.
    runtime.RunFor(1.0f);
    EXPECT_EQ(pw.currentWeapon, kHands) << "the drop happens once";
}

TEST_F(InventoryTest, DroppingTheLastCountedWeaponFallsBackToTheBackup)
{
    archive().SetFirstWeaponIndex(kRifle);
    PlayerWeapons& pw = StartInventory();
    Settle();
    ASSERT_EQ(pw.totalWeapons, 1);
    // The rifle is the only counted weapon, so the total goes from 1 to 0, and that is what
    // selects the backup pistol.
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
    // The number of grenades picked up before a throw, and what the archive and the panel hold
    // after it.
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
    // The cases build on each other, as the archive is not reset. The first throw uses the
    // picked-up grenade and leaves the archive at 2; the second finds none and takes one from the
    // archive, 2 - 1 = 1.
    for (const Case& c : {Case{1, 2, 0}, Case{0, 1, 0}}) {
        SCOPED_TRACE(c.pickedUp);
        panel->pickGrendaNum = c.pickedUp;
        input->grenadeHold = true;
        // Long enough to lower the rifle and bring up the grenade; the fire button only counts as
        // a throw during a pull.
        runtime.RunFor(1.0f);
        ASSERT_EQ(pw.currentWeapon, kGrenade);
        ASSERT_TRUE(pw.pullGrenadeState);
        // Pressed for one frame and released in the next, because it is the release that spends
        // the grenade.
        engine::InputFeed::SetButton(InputControl::kFireButton, true);
        runtime.Tick();
        engine::InputFeed::SetButton(InputControl::kFireButton, false);
        runtime.Tick();
        EXPECT_EQ(archive().GetGrenadeNum(), c.archiveAfter);
        EXPECT_EQ(panel->pickGrendaNum, c.pickedUpAfter);
        // Ends the hold and leaves time for the throw to run out, so that the next case begins
        // with a new pull.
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
    // Lets the chooser start before it is used.
    runtime.Tick();
    // A grenade pull would normally refuse a switch, so the chooser has to cancel it before it can
    // change the weapon.
    pw.pullGrenadeState = true;
    input->grenadeHold = true;
    chooser->ChooseWeapon(kPistol);
    // Checked without running a frame: the level has not settled, so the switch is complete when
    // the call returns.
    EXPECT_EQ(pw.currentWeapon, kPistol);
    EXPECT_FALSE(pw.pullGrenadeState);
    EXPECT_FALSE(input->grenadeHold);
    EXPECT_EQ(archive().GetFirstWeaponIndex(), kPistol);
    EXPECT_FALSE(chooser->gameObject().activeSelf());

    // A successful choice closes the panel, so it has to be opened again for the refusals.
    chooser->gameObject().SetActive(true);
    // A weapon that is not owned and an id that no weapon has: both leave the weapon, the stored
    // choice and the open panel as they were.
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
    // Two sources on the inventory's object, because the one that pauses here is the second; their
    // order of creation matters.
    engine::AudioSource* first = root->AddComponent<engine::AudioSource>();
    engine::AudioSource* weaponSound = root->AddComponent<engine::AudioSource>();
    // Neither may start by itself, so that the explicit Play is the only reason for sound.
    first->playOnAwake = weaponSound->playOnAwake = false;
    // 480000 samples at 48000 per second are ten seconds of silence, so the clip cannot end during
    // the test and look like a pause.
    weaponSound->clip = std::make_shared<const engine::AudioClip>("loop", 1, 48000, std::vector<float>(480000, 0.0f));
    StartInventory();
    weaponSound->Play();
    ASSERT_TRUE(weaponSound->isPlaying());
    engine::Time::SetTimeScale(0.0f);
    runtime.Tick();
    EXPECT_FALSE(weaponSound->isPlaying());
    // Besides resuming the sound, this puts the process-wide time scale back to normal.
    engine::Time::SetTimeScale(1.0f);
    runtime.Tick();
    EXPECT_TRUE(weaponSound->isPlaying());
}

} // namespace
} // namespace game::testing

namespace game::testing {
namespace {

// The keyboard, wheel and gamepad inputs are dormant flags that a client sets for one frame.
class InventoryInputTest : public InventoryTest {
protected:
    void SetUp() override
    {
        // The base must run first: it installs the store that the two archive writes go to.
        InventoryTest::SetUp();
        archive().SetFirstWeaponIndex(kRifle);
        // Without grenades the grenade weapon is not owned, so cycling passes over it.
        archive().SetGrenadeNum(0);
    }

    void Pulse(bool InputControl::*flag)
    {
        // The flag is cleared after exactly one frame; left set, it would be read as a new press
        // in every later frame.
        input->*flag = true;
        runtime.Tick();
        input->*flag = false;
    }

    // Past the lowering and the switch time, so that the next input is taken.
    void SwitchOver() { runtime.RunFor(PlayerWeapons::kSwitchDuration + 0.05f); }
};

TEST_F(InventoryInputTest, EveryCyclingInputTakesTheNearestOwnedSelectableWeaponWrappingRound)
{
    PlayerWeapons& pw = StartInventory();
    // Ownership is given after the start, which would not grant the sniper rifle by itself.
    weapons[kSniper]->haveWeapon = true;
    Settle();
    struct Step {
        const char* input;
        std::function<void()> press;
        int expected;
    };
    // The sign of the travel gives the direction, positive for the next weapon and negative for
    // the previous one.
    auto wheel = [&](float travel) {
        input->mouseWheel = travel;
        runtime.Tick();
        input->mouseWheel = 0.0f;
    };
    // Owned: pistol 1, rifle 2, sniper 5; the grenade (no grenades) and the shotgun are not.
    const Step steps[] = {
        {"next key", [&] { Pulse(&InputControl::selectNextPress); }, kSniper},
        {"wheel up wraps past the end", [&] { wheel(1.0f); }, kPistol},
        {"gamepad left wraps past the start", [&] { Pulse(&InputControl::xboxDpadLeftPress); }, kSniper},
        {"previous key", [&] { Pulse(&InputControl::selectPrevPress); }, kRifle},
        {"wheel down", [&] { wheel(-1.0f); }, kPistol},
        {"gamepad right", [&] { Pulse(&InputControl::xboxDpadRightPress); }, kRifle},
    };
    // Each step starts from the weapon that the step before it reached, so their order matters: 2
    // to 5, round to 1, back round to 5, then down to 2, to 1 and up to 2. Bare hands at 0 are
    // passed over when wrapping.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.input);
        step.press();
        // Input during a running switch is ignored, so the next step has to wait for the full
        // duration.
        SwitchOver();
        EXPECT_EQ(pw.currentWeapon, step.expected);
    }
    // From the rifle at 2 the sniper rifle at 5 is now passed over as well, so the search wraps
    // round to the pistol at 1.
    weapons[kSniper]->cycleSelect = false;
    Pulse(&InputControl::selectNextPress);
    SwitchOver();
    EXPECT_EQ(pw.currentWeapon, kPistol) << "a weapon that cycling may not select is skipped";
}

TEST_F(InventoryInputTest, CyclingWaitsForAQuietFrame)
{
    // There is no settling here on purpose: the first blocker is the unsettled level, and its undo
    // is what settles it. It therefore has to stay first in the list.
    PlayerWeapons& pw = StartInventory();
    // A state in which cycling input must be ignored, with the step that brings it about and the
    // one that ends it.
    struct Blocker {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> undo;
    };
    const Blocker blockers[] = {
        {"the level has just loaded", [] {}, [&] { Settle(); }},
        {"a switch runs", [&] { pw.StartSelectWeapon(pw.currentWeapon); }, [&] { SwitchOver(); }},
        {"the camera toggle is held", [&] { input->toggleCameraHold = true; }, [&] { input->toggleCameraHold = false; }},
        {"an object is held", [&] { walker->holdingObject = true; }, [&] { walker->holdingObject = false; }},
        {"sprinting in the air",
         [&] {
             // Both flags are needed for this case: it is about sprinting without ground contact.
             walker->sprintActive = true;
             walker->grounded = false;
         },
         [&] {
             walker->sprintActive = false;
             walker->grounded = true;
         }},
        {"the sprint pose is changing", [&] { pw.sprintSwitchTime = engine::Time::time() + 1.0f; },
         [&] { pw.sprintSwitchTime = -16.0f; }},
        {"time stands still", [] { engine::Time::SetTimeScale(0.0f); }, [] { engine::Time::SetTimeScale(1.0f); }},
    };
    for (const Blocker& blocker : blockers) {
        SCOPED_TRACE(blocker.name);
        blocker.arrange();
        const int before = pw.currentWeapon;
        // The press lasts a single frame while the blocker is in place, so it must be lost and not
        // kept for later.
        Pulse(&InputControl::selectNextPress);
        // Gives a wrongly accepted press the time to change the weapon before the check.
        FinishSwitch();
        EXPECT_EQ(pw.currentWeapon, before);
        blocker.undo();
    }
    // The same press as in the loop, now with nothing in its way. Only the pistol and the rifle
    // are owned, so from 2 it wraps to 1 and shows that the blockers caused the refusals.
    Pulse(&InputControl::selectNextPress);
    SwitchOver();
    EXPECT_EQ(pw.currentWeapon, kPistol) << "once quiet again, the input is taken";
}

TEST_F(InventoryInputTest, DropInputThrowsTheHeldWeaponAndMovesOnToTheNextLeft)
{
    engine::GameObject* dropTemplate = engine::GameObject::Create("RifleDrop");
    dropTemplate->SetActive(false);
    weapons[kRifle]->weaponDropObj = dropTemplate;
    PlayerWeapons& pw = StartInventory();
    weapons[kSniper]->haveWeapon = true;
    // Ownership was changed by hand, so the total has to be counted again: rifle and sniper rifle
    // make 2. With a stale 1, the first drop would look like the loss of the last counted weapon.
    pw.UpdateTotalWeapons();
    Settle();
    // A state in which the drop input must leave the held weapon alone, and how to leave that
    // state.
    struct Refusal {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> undo;
    };
    const Refusal refusals[] = {
        {"a duplicate", [&] { weapons[kRifle]->dropWillDupe = true; }, [&] { weapons[kRifle]->dropWillDupe = false; }},
        {"not droppable", [&] { weapons[kRifle]->droppable = false; }, [&] { weapons[kRifle]->droppable = true; }},
        {"a grenade pull is pending", [&] { pw.pullGrenadeState = true; }, [&] { pw.pullGrenadeState = false; }},
        {"sprinting", [&] { walker->sprintActive = true; }, [&] { walker->sprintActive = false; }},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        // Each undo restores the one flag that was changed, so the reasons are tested one at a
        // time.
        refusal.arrange();
        Pulse(&InputControl::dropPress);
        FinishSwitch();
        EXPECT_TRUE(weapons[kRifle]->haveWeapon);
        EXPECT_EQ(pw.currentWeapon, kRifle);
        refusal.undo();
    }

    // The gamepad's drop input works like the key. Ownership ends in this very frame, while the
    // next weapon only comes up after the switch.
    Pulse(&InputControl::xboxDpadDownPress);
    EXPECT_FALSE(weapons[kRifle]->haveWeapon);
    SwitchOver();
    // Upwards from 2, the grenade at 3 and the shotgun at 4 are not owned, so 5 is taken.
    EXPECT_EQ(pw.currentWeapon, kSniper) << "the next weapon up is taken";
    EXPECT_FALSE(pw.dropWeapon);

    // The last counted weapon goes: the drop itself falls back to the backup pistol.
    Pulse(&InputControl::dropPress);
    SwitchOver();
    EXPECT_EQ(pw.totalWeapons, 0);
    EXPECT_EQ(pw.currentWeapon, kPistol);
    // The pistol was marked as not droppable at the start, so the input that dropped the other two
    // has no effect on it.
    Pulse(&InputControl::dropPress);
    SwitchOver();
    EXPECT_TRUE(weapons[kPistol]->haveWeapon) << "the backup weapon is never dropped";
}

// Builds a controller that makes triggers visible as states, so a test can tell which trigger an
// object received last.
std::shared_ptr<const engine::AnimatorController> TriggerStateController()
{
    // Every switching trigger leads straight to the state of its name, so the state shows the last
    // one; the weapon's own triggers are known but lead nowhere.
    const char* switching[] = {"CamSwitch", "Switch", "SprintBack", "SwitchReverse", "IdleForward"};
    auto controller = std::make_shared<engine::AnimatorController>();
    for (const char* own : {"Sprinting", "SprintingReverse", "Neutral", "Ready"})
        controller->parameters.push_back({.name = own, .type = engine::AnimatorControllerParameterType::Trigger});
    engine::AnimatorController::Layer layer;
    layer.name = "Base";
    // The resting state comes first, so the layer has a state to be in before a trigger arrives.
    layer.states.push_back({.name = "Idle"});
    for (const char* trigger : switching) {
        // Taken before the parameter is added, so it is the index that the new entry will have: 4
        // for the first switching trigger, after the four own ones.
        const int parameter = static_cast<int>(controller->parameters.size());
        controller->parameters.push_back({.name = trigger, .type = engine::AnimatorControllerParameterType::Trigger});
        layer.states.push_back({.name = trigger});
        // Starting from any state lets triggers follow each other in any order, and the transition
        // to itself lets one fire twice in a row. The target is the state just added: with the
        // resting state at 0, the first one is 1.
        layer.transitions.push_back({.from = engine::AnimatorController::kAnyState,
                                     .to = static_cast<int>(layer.states.size()) - 1,
                                     .conditions = {{.parameter = parameter}},
                                     .canTransitionToSelf = true});
    }
    // The layer is copied here, so it has to be complete; states added to it afterwards would not
    // reach the controller.
    controller->layers.push_back(layer);
    return controller;
}

bool InState(engine::Animator* animator, const char* state)
{
    // Looks at layer 0, the only one that the controller above has.
    return animator->GetCurrentAnimatorStateInfo(0).IsName(state);
}

TEST_F(InventoryTest, ASwitchLowersTheOldWeaponAndRaisesTheNewOneFromBelow)
{
    archive().SetFirstWeaponIndex(kRifle);
    const auto controller = TriggerStateController();
    // The three animators share one controller, but each keeps its own state, so camera, old
    // weapon and new weapon can be checked apart.
    auto animate = [&](engine::GameObject& object) {
        auto* animator = object.AddComponent<engine::Animator>();
        animator->SetController(controller);
        return animator;
    };
    engine::Animator* cameraAnimator = animate(*camera);
    engine::Animator* rifle = animate(weapons[kRifle]->gameObject());
    engine::Animator* pistol = animate(weapons[kPistol]->gameObject());
    // The pistol gets both special properties so that it differs from the rifle: it is upright,
    // and it cannot zoom.
    weapons[kPistol]->verticalWeapon = true;
    weapons[kPistol]->canZoom = false;
    engine::GameObject* zoomPicture = engine::GameObject::Create("ZoomPicture");
    // The picture is found by this tag.
    zoomPicture->SetTag("Zoom");
    auto* aim = player->GetComponent<Ironsights>();
    // A tenth of a second of silence, so that a switch has a sound to play.
    PlayerWeapons& pw = StartInventory([](PlayerWeapons& p) {
        p.changesnd = std::make_shared<const engine::AudioClip>("change", 1, 48000, std::vector<float>(4800, 0.0f));
    });
    runtime.Tick();
    EXPECT_TRUE(InState(rifle, "IdleForward")) << "the first weapon of the match comes up without a switch";
    Settle();

    // Set by hand to show that beginning a switch ends zooming.
    player->zoomed = true;
    pw.StartSelectWeapon(kPistol);
    runtime.Tick();
    EXPECT_TRUE(InState(cameraAnimator, "CamSwitch"));
    EXPECT_TRUE(InState(rifle, "Switch"));
    EXPECT_FLOAT_EQ(aim->switchMove, -1.2f) << "an upright weapon is lowered further";
    EXPECT_FALSE(player->zoomed);
    EXPECT_FALSE(zoomPicture->activeSelf()) << "the pistol does not zoom";
    FinishSwitch();
    EXPECT_TRUE(InState(pistol, "SwitchReverse"));
    // Once the new weapon is up for raising, the lowering offset is taken back, or it would come
    // up too low.
    EXPECT_FLOAT_EQ(aim->switchMove, 0.0f);
    // The new weapon is placed below its normal position and rises from there.
    EXPECT_FLOAT_EQ(weapons[kPistol]->transform().localPosition().y, -0.3f);
    EXPECT_EQ(player->WeaponBehaviorComponent.get(), weapons[kPistol]);

    // Running, both weapons go through their sprint pose; the rifle is not upright.
    runtime.RunFor(PlayerWeapons::kSwitchDuration);
    // From here on the player may run, which selects the sprint pose in place of the two ordinary
    // switching triggers.
    walker->canRun = true;
    pw.StartSelectWeapon(kRifle);
    runtime.Tick();
    EXPECT_TRUE(InState(pistol, "SprintBack"));
    // The depth depends on the weapon that comes up, not on the one that goes down: -1.2 towards
    // the upright pistol and -0.4 towards the rifle, although the pistol is the one being lowered
    // now.
    EXPECT_FLOAT_EQ(aim->switchMove, -0.4f);
    EXPECT_TRUE(zoomPicture->activeSelf()) << "the hidden picture is still known";
    FinishSwitch();
    EXPECT_TRUE(InState(rifle, "SprintBack"));
}

} // namespace
} // namespace game::testing

namespace game::testing {
namespace {

TEST_F(InventoryTest, ChooserListsOwnedAndNotOwnedWeaponsAndTapsOnlyTheOwned)
{
    archive().SetFirstWeaponIndex(kRifle);
    // The level is left unsettled, so a tap on an item further down changes the weapon at once,
    // without frames in between.
    PlayerWeapons& pw = StartInventory();
    engine::GameObject* panel = engine::GameObject::Create("Chooser");
    auto* chooser = panel->AddComponent<WeaponChooseInGame>();
    chooser->ownedList = &engine::GameObject::Create("Owned", &panel->transform())->transform();
    chooser->notOwnedList = &engine::GameObject::Create("NotOwned", &panel->transform())->transform();
    engine::GameObject* itemTemplate = engine::GameObject::Create("Item");
    auto* templateItem = itemTemplate->AddComponent<WeaponChooseItemInGame>();
    templateItem->button = itemTemplate->AddComponent<engine::Button>();
    templateItem->nameText = engine::GameObject::Create("Name", &itemTemplate->transform())->AddComponent<engine::Text>();
    templateItem->lockMark = engine::GameObject::Create("Lock", &itemTemplate->transform());
    // The template is switched off once it is complete, so that only the items made from it are
    // shown.
    itemTemplate->SetActive(false);
    chooser->itemTemplate = itemTemplate;
    // Lets the chooser start after its lists and template are set.
    runtime.Tick();

    // Reads the names in the order of the list's children, so the checks cover the order on screen
    // as well as the content.
    auto listed = [](engine::Transform* list) {
        std::vector<std::string> names;
        for (int i = 0; i < list->childCount(); ++i)
            names.push_back(list->GetChild(i)->gameObject().GetComponent<WeaponChooseItemInGame>()->nameText->text);
        return names;
    };
    chooser->UpdateWeaponListInfos();
    using Names = std::vector<std::string>;
    EXPECT_EQ(listed(chooser->ownedList.get()), (Names{"Pistol", "Rifle"}));
    EXPECT_EQ(listed(chooser->notOwnedList.get()), (Names{"Shotgun", "Sniper"})) << "the grenade is not held";

    // Items follow the weapon order without bare hands and the grenade: pistol 0, rifle 1, shotgun
    // 2, sniper rifle 3. The pointer is used again after the next update, which works only because
    // items are reused.
    WeaponChooseItemInGame* shotgun = chooser->Items()[2].get();
    ASSERT_EQ(shotgun->id, kShotgun);
    EXPECT_TRUE(shotgun->lockMark->activeSelf());
    EXPECT_FALSE(shotgun->button->interactable);
    // The button is not interactable, so the click must not reach the chooser.
    shotgun->button->Click();
    EXPECT_EQ(pw.currentWeapon, kRifle);

    // Taken from a pickup during the match: the next opening lists it as owned, without a second item.
    weapons[kShotgun]->haveWeapon = true;
    chooser->UpdateWeaponListInfos();
    // Still one item per weapon; the shotgun's item has moved from one list to the other and lost
    // its lock.
    EXPECT_EQ(chooser->Items().size(), 4u);
    EXPECT_EQ(listed(chooser->ownedList.get()), (Names{"Pistol", "Rifle", "Shotgun"}));
    EXPECT_FALSE(shotgun->lockMark->activeSelf());
    // The same item that did nothing before now switches, stores the choice for the next match and
    // closes the panel.
    shotgun->button->Click();
    EXPECT_EQ(pw.currentWeapon, kShotgun);
    EXPECT_EQ(archive().GetFirstWeaponIndex(), kShotgun);
    EXPECT_FALSE(panel->activeSelf());
}

} // namespace
} // namespace game::testing

namespace game::testing {
namespace {

TEST_F(InventoryTest, InThirdPersonViewADroppedWeaponLeavesFromThePlayerNotTheCamera)
{
    archive().SetFirstWeaponIndex(kRifle);
    engine::GameObject* dropTemplate = engine::GameObject::Create("RifleDrop");
    dropTemplate->SetActive(false);
    weapons[kRifle]->weaponDropObj = dropTemplate;
    camera->AddComponent<CameraControl>()->thirdPerson = true;
    // The camera stands well behind and above the player, so a drop that started from it would
    // land far from the expected point.
    camera->transform().SetPosition(glm::vec3(0.0f, 3.0f, -2.5f));
    player->transform().SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
    PlayerWeapons& pw = StartInventory();
    Settle();
    pw.DropWeapon(kRifle);
    // No frame has run since the drop, so the copy is still where it was created and has not begun
    // to fall.
    engine::GameObject* copy = nullptr;
    for (engine::GameObject* object : engine::GameObject::AllObjects())
        if (object != dropTemplate && object->name().rfind("RifleDrop", 0) == 0) copy = object;
    ASSERT_NE(copy, nullptr);
    // The player's position (0, 1, 0) moved down by 0.25 and forward by 0.25.
    const glm::vec3 expected(0.0f, 0.75f, 0.25f);
    // A small distance is allowed, because the position is the result of floating-point
    // transforms.
    EXPECT_LT(glm::distance(glm::vec3(copy->transform().position()), expected), 1e-3f);
}

} // namespace
} // namespace game::testing
