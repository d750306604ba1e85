/*
 * Drives the ammo, health and weapon pickups against an inventory with the rifle in hand, checking
 * both what the player or weapon gains and whether the pickup object goes away. The fixture builds
 * the HUD and control panel before it starts the inventory, and its MakePickup helpers set a
 * pickup up while its object is inactive. A test then calls PickUpItem directly, without collision
 * or input, and ticks the runtime so that a pending destruction takes effect. Because the object
 * may be gone by then, tests hold an engine::Ref to it and ask Alive.
 */
#include "../weapons/InventoryScene.h"

#include "engine/ui/Text.h"
#include "game/effects/PelObjectPool.h"
#include "game/hud/ChangeControlMotion.h"
#include "game/hud/SimpleHUD.h"
#include "game/pickups/AmmoPickup.h"
#include "game/pickups/HealthPickup.h"
#include "game/pickups/WeaponPickup.h"

#include <algorithm>

namespace game::testing {
namespace {

// The inventory scene with the rifle in hand, a HUD with its pickup message and the control panel.
class PickupTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        // The stored weapon index and grenade count have to be in place before StartInventory, so
        // that the scene starts with the rifle in hand and no stored grenades.
        archive().SetFirstWeaponIndex(kRifle);
        archive().SetGrenadeNum(0);
        engine::GameObject* hudObject = engine::GameObject::Create("HUD");
        hud = hudObject->AddComponent<SimpleHUD>();
        hud->pickUpMessagePanel = engine::GameObject::Create("PickUpMessage", &hudObject->transform());
        hud->pickUpMessageCount = hud->pickUpMessagePanel->AddComponent<engine::Text>();
        // Hidden at first, so a test that finds the panel active knows the pickup showed it.
        hud->pickUpMessagePanel->SetActive(false);
        panel = engine::GameObject::Create("ControlPanel")->AddComponent<ChangeControlMotion>();
        StartInventory();
    }

    // A pickup configured by `configure` before it starts.
    template <class T, class Configure>
    T& MakePickup(Configure configure)
    {
        engine::GameObject* object = engine::GameObject::Create("Pickup");
        // An inactive object does not start its components, so whatever configure writes is there
        // when the activation and tick below start the pickup.
        object->SetActive(false);
        T* pickup = object->AddComponent<T>();
        configure(*pickup);
        object->SetActive(true);
        runtime.Tick();
        return *pickup;
    }
    template <class T>
    T& MakePickup()
    {
        return MakePickup<T>([](T&) {});
    }
    WeaponPickup& MakeWeaponPickup(int number, bool removeOnUse = true)
    {
        // Capturing the parameters by reference works because MakePickup calls the lambda before
        // it returns.
        return MakePickup<WeaponPickup>([&](WeaponPickup& p) {
            p.weaponNumber = number;
            p.removeOnUse = removeOnUse;
        });
    }

    static bool Alive(const engine::Ref<engine::GameObject>& object) { return static_cast<bool>(object); }

    SimpleHUD* hud = nullptr;
    ChangeControlMotion* panel = nullptr;
};

TEST_F(PickupTest, GrenadePickupAddsToTheGrenadeWeaponAndTheMatchCounter)
{
    AmmoPickup& pickup = MakePickup<AmmoPickup>();
    // Written after the pickup has started, unlike through configure: PickUpItem reads both fields
    // when it is called.
    pickup.weaponNumber = AmmoPickup::kGrenadePickup;
    pickup.ammoToAdd = 2;
    engine::Ref<engine::GameObject> object = &pickup.gameObject();
    // Ownership has to begin false, or the check after the pick-up would prove nothing.
    ASSERT_FALSE(weapons[kGrenade]->haveWeapon);
    pickup.PickUpItem();
    EXPECT_EQ(weapons[kGrenade]->ammo, 2);
    EXPECT_TRUE(weapons[kGrenade]->haveWeapon);
    EXPECT_EQ(panel->pickGrendaNum, 1);
    EXPECT_EQ(hud->pickUpMessageCount->text, "+2");
    EXPECT_EQ(archive().GetGrenadeNum(), 0) << "picked-up grenades are the match's, not the archive's";
    runtime.Tick();
    EXPECT_FALSE(Alive(object));
}

struct AmmoCase {
    const char* name;
    int ammo;
    int maxAmmo;
    int expected;
    bool consumed;
};
// googletest finds this overload through the argument's type and prints a failing case by its name
// instead of its raw bytes.
void PrintTo(const AmmoCase& c, std::ostream* out) { *out << c.name; }

class AmmoPickupTest : public PickupTest, public ::testing::WithParamInterface<AmmoCase> {};

// The pickup offers 5 rounds. 10 of 50 becomes 15, and 48 of 50 stops at 50 with 3 rounds lost but
// the pickup still used up. 50 of 50 gains nothing, so the pickup stays and the message panel
// stays hidden.
TEST_P(AmmoPickupTest, FillsTheHeldWeaponUpToItsMaximum)
{
    const AmmoCase& c = GetParam();
    weapons[kRifle]->ammo = c.ammo;
    weapons[kRifle]->maxAmmo = c.maxAmmo;
    // weaponNumber keeps its default here, which sends the ammo to the weapon in hand.
    AmmoPickup& pickup = MakePickup<AmmoPickup>();
    pickup.ammoToAdd = 5;
    engine::Ref<engine::GameObject> object = &pickup.gameObject();
    pickup.PickUpItem();
    runtime.Tick();
    EXPECT_EQ(weapons[kRifle]->ammo, c.expected);
    EXPECT_EQ(!Alive(object), c.consumed);
    EXPECT_EQ(hud->pickUpMessagePanel->activeSelf(), c.consumed);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Pickups, AmmoPickupTest,
                         ::testing::Values(AmmoCase{"Room", 10, 50, 15, true}, AmmoCase{"NearlyFull", 48, 50, 50, true},
                                           AmmoCase{"Full", 50, 50, 50, false}),
                         [](const ::testing::TestParamInfo<AmmoCase>& param) { return std::string(param.param.name); });

TEST_F(PickupTest, PooledAmmoGoesBackToItsPool)
{
    auto* pool = engine::GameObject::Create("Pool")->AddComponent<PelObjectPool>();
    AmmoPickup& pickup = MakePickup<AmmoPickup>();
    // Index 1 ties the pickup to the second registry entry, which is why the registry is sized to
    // two.
    pickup.objectPoolIndex = 1;
    pool->objRegistry.resize(2);
    pool->objRegistry[1].pooledObjs.emplace_back(&pickup.gameObject());
    // An empty weapon has room for the ammo, so the pickup is certain to be used.
    weapons[kRifle]->ammo = 0;
    engine::Ref<engine::GameObject> object = &pickup.gameObject();
    pickup.PickUpItem();
    runtime.Tick();
    // A pooled pickup outlives its use: it is switched off and hung under the pool instead of
    // being destroyed.
    ASSERT_TRUE(Alive(object));
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(object->transform().parent(), &pool->transform());
}

TEST_F(PickupTest, AmmoForAnUnownedThrowableMakesItOwnedAndSelectsIt)
{
    // With doReload off the sniper slot plays the part of a throwable, here one with no ammo left.
    weapons[kSniper]->doReload = false;
    weapons[kSniper]->ammo = 0;
    // The index and the component reference describe the same held weapon, so both are moved by
    // hand to agree.
    inventory->currentWeapon = kSniper;
    inventory->CurrentWeaponBehaviorComponent = weapons[kSniper];
    AmmoPickup& pickup = MakePickup<AmmoPickup>();
    pickup.PickUpItem();
    EXPECT_TRUE(weapons[kSniper]->haveWeapon);
    // ammoToAdd keeps its default, which takes the count from 0 to 1.
    EXPECT_EQ(weapons[kSniper]->ammo, 1);
    EXPECT_EQ(inventory->CurrentWeaponBehaviorComponent.get(), weapons[kSniper]);
}

struct HealthCase {
    const char* name;
    float hitPoints;
    float expected;
    bool consumed;
};
void PrintTo(const HealthCase& c, std::ostream* out) { *out << c.name; }

class HealthPickupTest : public PickupTest, public ::testing::WithParamInterface<HealthCase> {};

// The default pickup gives 100 points against a maximum of 200, so 50 becomes 150 and 180 stops at
// 200. At 200 there is nothing to give and at 0 the player is dead; in both cases the points and
// the pickup stay as they were.
TEST_P(HealthPickupTest, HealsUpToTheMaximumAndStaysWhenItWouldGiveNothing)
{
    const HealthCase& c = GetParam();
    player->hitPoints = c.hitPoints;
    player->maximumHitPoints = 200.0f;
    HealthPickup& pickup = MakePickup<HealthPickup>();
    engine::Ref<engine::GameObject> object = &pickup.gameObject();
    pickup.PickUpItem();
    EXPECT_FLOAT_EQ(player->hitPoints, c.expected);
    runtime.Tick();
    EXPECT_EQ(!Alive(object), c.consumed);
    // The message names the whole serving, not the gain: it reads +100 even when 180 points could
    // rise by only 20.
    if (c.consumed) {
        EXPECT_EQ(hud->pickUpMessageCount->text, "+100");
    }
}

INSTANTIATE_TEST_SUITE_P(Pickups, HealthPickupTest,
                         ::testing::Values(HealthCase{"Hurt", 50.0f, 150.0f, true}, HealthCase{"NearlyFull", 180.0f, 200.0f, true},
                                           HealthCase{"Full", 200.0f, 200.0f, false}, HealthCase{"Dead", 0.0f, 0.0f, false}),
                         [](const ::testing::TestParamInfo<HealthCase>& param) { return std::string(param.param.name); });

TEST_F(PickupTest, WeaponPickupGivesANewWeaponOrAMagazineOfAnOwnedOne)
{
    WeaponPickup& fresh = MakeWeaponPickup(kShotgun);
    engine::Ref<engine::GameObject> freshObject = &fresh.gameObject();
    fresh.PickUpItem();
    EXPECT_TRUE(weapons[kShotgun]->haveWeapon);
    EXPECT_FALSE(weapons[kShotgun]->dropWillDupe);
    // The rifle and the new shotgun. The new weapon is also selected at once.
    EXPECT_EQ(inventory->totalWeapons, 2);
    EXPECT_EQ(inventory->currentWeapon, kShotgun);
    runtime.Tick();
    EXPECT_FALSE(Alive(freshObject));

    weapons[kRifle]->ammo = 10;
    weapons[kRifle]->bulletsPerClip = 30;
    WeaponPickup& owned = MakeWeaponPickup(kRifle);
    owned.PickUpItem();
    // An owned weapon gains one clip: 10 rounds plus bulletsPerClip of 30.
    EXPECT_EQ(weapons[kRifle]->ammo, 40);
}

TEST_F(PickupTest, WeaponPickupForAWeaponOutsideTheInventoryIsIgnoredWithAnError)
{
    WeaponPickup& pickup = MakeWeaponPickup(42);
    engine::Ref<engine::GameObject> object = &pickup.gameObject();
    // Drops whatever was logged during setup, so the single error counted below comes from the
    // pick-up.
    errors.clear();
    pickup.PickUpItem();
    runtime.Tick();
    EXPECT_TRUE(Alive(object));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("42"), std::string::npos);
}

TEST_F(PickupTest, FullInventoryHoldingAnUndroppableWeaponDropsTheNextDroppableOneWrapping)
{
    // The rifle cannot be dropped either; the shotgun was taken from a pickup earlier.
    weapons[kRifle]->droppable = false;
    weapons[kShotgun]->haveWeapon = true;
    inventory->StartSelectWeapon(kPistol);
    runtime.Tick();
    ASSERT_EQ(inventory->currentWeapon, kPistol);
    // haveWeapon was written directly, so the total is recounted first. A limit equal to that
    // total then makes the inventory full, and taking another weapon has to drop one.
    inventory->UpdateTotalWeapons();
    inventory->maxWeapons = inventory->totalWeapons;

    WeaponPickup& after = MakeWeaponPickup(kSniper);
    after.PickUpItem();
    EXPECT_EQ(after.weaponToDrop, kShotgun) << "searching up from the weapon in hand";
    EXPECT_FALSE(weapons[kShotgun]->haveWeapon);
    EXPECT_TRUE(weapons[kSniper]->haveWeapon);
    runtime.Tick();

    // Now holding the sniper rifle, made undroppable: nothing above it, so the search wraps to
    // the start and finds the shotgun's place taken by a grenade the player carries.
    weapons[kSniper]->droppable = false;
    // Owned and counted in the total, the grenade fills the place the shotgun left.
    weapons[kGrenade]->haveWeapon = true;
    weapons[kGrenade]->addsToTotalWeaps = true;
    inventory->UpdateTotalWeapons();
    inventory->maxWeapons = inventory->totalWeapons;
    WeaponPickup& wrapped = MakeWeaponPickup(kShotgun);
    wrapped.PickUpItem();
    EXPECT_EQ(wrapped.weaponToDrop, kGrenade);
    EXPECT_TRUE(weapons[kShotgun]->haveWeapon);
}

TEST_F(PickupTest, APickupThatStaysMarksItsWeaponAsADuplicateDrop)
{
    // With removeOnUse false the pickup survives its use and the weapon it gave carries
    // dropWillDupe; a pickup that goes leaves that flag false, as the shotgun shows above.
    WeaponPickup& pickup = MakeWeaponPickup(kSniper, false);
    engine::Ref<engine::GameObject> object = &pickup.gameObject();
    pickup.PickUpItem();
    runtime.Tick();
    EXPECT_TRUE(Alive(object));
    EXPECT_TRUE(weapons[kSniper]->haveWeapon);
    EXPECT_TRUE(weapons[kSniper]->dropWillDupe);
}

TEST_F(PickupTest, DroppedLootRemovesItselfAfterItsWait)
{
    HealthPickup& pickup = MakePickup<HealthPickup>();
    engine::Ref<engine::GameObject> object = &pickup.gameObject();
    // The two checks bracket the one-second wait at about 0.9 s and 1.1 s, leaving room for frame
    // steps on either side.
    pickup.DestroyWeapon(1.0f);
    runtime.RunFor(0.9f);
    EXPECT_TRUE(Alive(object));
    runtime.RunFor(0.2f);
    EXPECT_FALSE(Alive(object));
}

} // namespace
} // namespace game::testing
