/*
 * Tries the pickup templates shipped with the content inside the inventory fixture. Each is
 * instantiated, checked for load errors, trigger and tag, then picked up directly by a call
 * instead of a collision. Starting amounts are set low beforehand so that each gain shows.
 */
#include "../weapons/InventoryScene.h"

#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "game/pickups/AmmoPickup.h"
#include "game/pickups/HealthPickup.h"
#include "game/pickups/WeaponPickup.h"

#include <filesystem>

namespace game::testing {
namespace {

// The authored pickups load without complaint, carry a trigger volume, and work in the inventory
// scene: each gives what its kind gives and disappears.
TEST_F(InventoryTest, AuthoredPickupsLoadAndGiveTheirItems)
{
    // The fixture's own content root is remembered and put back at the end.
    const std::filesystem::path previousRoot = engine::Resources::root();
    engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
    // The archive is filled in before StartInventory, so the inventory starts from these values.
    archive().SetFirstWeaponIndex(kRifle);
    archive().SetGrenadeNum(0);
    StartInventory();
    weapons[kRifle]->ammo = 0;
    player->hitPoints = 50.0f;

    auto load = [&](const char* name) {
        // Emptied per pickup, so a logged error is blamed on the template being loaded.
        errors.clear();
        engine::GameObject* object = engine::Instantiate(engine::Resources::LoadPrefab(std::string("Templates/Pickups/") + name));
        runtime.Tick();
        EXPECT_TRUE(errors.empty()) << name << ": " << (errors.empty() ? "" : errors.front());
        const auto* box = object->GetComponent<engine::BoxCollider>();
        EXPECT_TRUE(box && box->isTrigger()) << name;
        EXPECT_TRUE(object->CompareTag("PickUp")) << name;
        return object;
    };
    load("AmmoBox")->GetComponent<AmmoPickup>()->PickUpItem();
    EXPECT_EQ(weapons[kRifle]->ammo, 30);
    load("GrenadeBox")->GetComponent<AmmoPickup>()->PickUpItem();
    EXPECT_EQ(weapons[kGrenade]->ammo, 1);
    load("HealthKit")->GetComponent<HealthPickup>()->PickUpItem();
    // The kit takes health from 50 to 150.
    EXPECT_FLOAT_EQ(player->hitPoints, 150.0f);
    load("AK47Pickup")->GetComponent<WeaponPickup>()->PickUpItem();
    EXPECT_TRUE(weapons[kShotgun]->haveWeapon);
    // Destroyed objects leave at the end of a frame, so one must pass before the searches below
    // can find nothing.
    runtime.Tick();
    EXPECT_EQ(engine::GameObject::FindObjectOfType<AmmoPickup>(), nullptr);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<HealthPickup>(), nullptr);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<WeaponPickup>(), nullptr);
    engine::Resources::SetRoot(previousRoot);
}

} // namespace
} // namespace game::testing
