/*
 * Hands the player a weapon, or ammunition for it when it is already owned. Start finds the
 * inventory entry whose weaponNumber matches and keeps it in weaponObj, which PickUpItem and
 * MakeRoom both read. A new weapon first gets room if the slots are full, then is marked as owned,
 * selected and counted. Pickups flagged as purchases skip all this and go straight to
 * RemovePickup.
 */
#include "game/pickups/WeaponPickup.h"

#include "engine/core/Log.h"
#include "engine/audio/AudioClipCodec.h"
#include "engine/data/FieldCodec.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

#include <algorithm>

namespace game {

void WeaponPickup::Start()
{
    Pickup::Start();
    if (!PlayerWeaponsComponent) PlayerWeaponsComponent = engine::GameObject::FindObjectOfType<PlayerWeapons>();
    // Cleared first, so that a number found nowhere in the order leaves it empty and PickUpItem
    // logs the mismatch.
    weaponObj = nullptr;
    PlayerWeapons* inventory = PlayerWeaponsComponent.get();
    if (!inventory) return;
    for (const engine::Ref<engine::GameObject>& entry : inventory->weaponOrder) {
        const WeaponBehavior* weapon = entry ? entry->GetComponentInChildren<WeaponBehavior>(true) : nullptr;
        if (weapon && weapon->weaponNumber == weaponNumber) {
            weaponObj = entry;
            return;
        }
    }
}

void WeaponPickup::PickUpItem()
{
    if (isPurchase || puerchaseWeapon) {
        RemovePickup();
        return;
    }
    PlayerWeapons* inventory = PlayerWeaponsComponent.get();
    if (!inventory) return;
    WeaponBehavior* offered = weaponObj ? weaponObj->GetComponentInChildren<WeaponBehavior>(true) : nullptr;
    if (!offered) {
        engine::Log::Error("WeaponPickup '{}': weaponNumber {} is not in the player's weapon order",
                           gameObject().name(), weaponNumber);
        return;
    }
    if (offered->haveWeapon) {
        // One clip is added up to the maximum: 85 plus 30 with a maximum of 90 gives 90. A full or
        // melee weapon gains nothing but the pickup is still used, and a pickup that stays gives
        // no ammunition.
        if (offered->ammo < offered->maxAmmo && removeOnUse && !offered->IsMeleeWeapon())
            offered->ammo = std::min(offered->ammo + offered->bulletsPerClip, offered->maxAmmo);
        RemovePickup();
        return;
    }
    // Room is made before haveWeapon is set, so the search in MakeRoom cannot choose the weapon
    // being offered. Weapons that do not add to the total need no slot.
    if (inventory->totalWeapons == inventory->maxWeapons && offered->addsToTotalWeaps) MakeRoom();
    offered->haveWeapon = true;
    // A weapon taken from a pickup that stays would make a second copy if dropped.
    offered->dropWillDupe = !removeOnUse;
    inventory->RefreshWeaponOwn(0);
    inventory->StartSelectWeapon(offered->weaponNumber);
    inventory->UpdateTotalWeapons();
    RemovePickup();
}

// Relies on PickUpItem having checked the inventory and the offered weapon, as both are
// dereferenced here without a test.
void WeaponPickup::MakeRoom()
{
    PlayerWeapons& inventory = *PlayerWeaponsComponent;
    const WeaponBehavior& offered = *weaponObj->GetComponentInChildren<WeaponBehavior>(true);
    WeaponBehavior* held = inventory.WeaponAt(inventory.currentWeapon);
    auto release = [](WeaponBehavior& weapon) {
        weapon.haveWeapon = false;
        weapon.dropWillDupe = false;
    };
    // The weapon in hand is the first choice. It is dropped only if this pickup goes away and
    // neither weapon is marked dropWillDupe; otherwise it is just marked as not owned, which
    // avoids a second copy.
    if (held && held->droppable) {
        if (removeOnUse && !offered.dropWillDupe && !held->dropWillDupe)
            inventory.DropWeapon(inventory.currentWeapon);
        else
            release(*held);
        return;
    }
    const int count = static_cast<int>(inventory.weaponOrder.size());
    auto droppableAt = [&](int i) {
        const WeaponBehavior* weapon = inventory.WeaponAt(i);
        return weapon && weapon->haveWeapon && weapon->droppable;
    };
    weaponToDrop = -1;
    // The search runs from the current index to the end, then from the start: with 6 entries and
    // index 4 it tries 4, 5, then 0 onwards. The first match ends both loops, and a negative index
    // starts at 0.
    for (int i = std::max(inventory.currentWeapon, 0); i < count && weaponToDrop < 0; ++i)
        if (droppableAt(i)) weaponToDrop = i;
    for (int i = 0; i < count && weaponToDrop < 0; ++i)
        if (droppableAt(i)) weaponToDrop = i;
    // Nothing can be given up, so no weapon is released, and PickUpItem still adds the new one.
    if (weaponToDrop < 0) return;
    if (removeOnUse && !offered.dropWillDupe)
        inventory.DropWeapon(weaponToDrop);
    else
        release(*inventory.WeaponAt(weaponToDrop));
}

void WeaponPickup::RemovePickup()
{
    PlaySound(pickupSound);
    if (removeOnUse) RemoveFromScene(0);
}

void WeaponPickup::Describe(engine::FieldList<WeaponPickup> fields)
{
    fields.Field("weaponNumber", &WeaponPickup::weaponNumber)
        .Field("removeOnUse", &WeaponPickup::removeOnUse)
        .Field("isPurchase", &WeaponPickup::isPurchase)
        .Field("pickupSound", &WeaponPickup::pickupSound)
        .Field("fullSound", &WeaponPickup::fullSound);
}

} // namespace game
