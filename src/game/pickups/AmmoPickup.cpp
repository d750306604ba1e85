/*
 * Gives the player grenades or ammunition when the pickup is used. Start looks up the inventory
 * unless one is already set, and without it PickUpItem does nothing. Grenades branch off first and
 * go straight to the inventory; any other weaponNumber serves the weapon in hand, whichever that
 * is. Both successful paths end with a HUD panel and, with removeOnUse, the base class's removal.
 */
#include "game/pickups/AmmoPickup.h"

#include "engine/core/GameObject.h"
#include "engine/audio/AudioClipCodec.h"
#include "engine/data/FieldCodec.h"
#include "game/hud/ChangeControlMotion.h"
#include "game/hud/SimpleHUD.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

#include <algorithm>

namespace game {

namespace {
constexpr int kAmmoMessage = 1;
constexpr int kGrenadeMessage = 2;
} // namespace

void AmmoPickup::Start()
{
    Pickup::Start();
    if (!PlayerWeaponsComponent) PlayerWeaponsComponent = engine::GameObject::FindObjectOfType<PlayerWeapons>();
}

void AmmoPickup::PickUpItem()
{
    PlayerWeapons* inventory = PlayerWeaponsComponent.get();
    if (!inventory) return;
    if (weaponNumber == kGrenadePickup) {
        if (ChangeControlMotion* panel = ChangeControlMotion::Instance) ++panel->pickGrendaNum;
        inventory->AddGrendaNum(ammoToAdd);
        if (SimpleHUD* hud = SimpleHUD::Instance()) hud->ShowPickUpPanel(ammoToAdd, kGrenadeMessage);
        if (removeOnUse) RemoveFromScene(objectPoolIndex);
        return;
    }
    WeaponBehavior* held = inventory->CurrentWeaponBehaviorComponent.get();
    // The cached component can be empty, so the weapon is then looked up by the current index.
    if (!held) held = inventory->WeaponAt(inventory->currentWeapon);
    if (!held) return;
    WeaponBehaviorComponent = held;
    // A full reserve would gain nothing: the pickup stays for later.
    if (held->ammo >= held->maxAmmo) {
        PlaySound(fullSound);
        return;
    }
    // With 80 held, 30 offered and a maximum of 90, the sum of 110 is cut to 90, while the HUD
    // panel still shows 30.
    held->ammo = std::min(held->ammo + ammoToAdd, held->maxAmmo);
    PlaySound(pickupSound);
    // A weapon in hand that is marked as not owned becomes owned through its ammunition and is
    // selected, provided doReload and nonReloadWeapon are both off.
    if (!held->doReload && !held->haveWeapon && !held->nonReloadWeapon) {
        held->haveWeapon = true;
        inventory->StartSelectWeapon(held->weaponNumber);
    }
    if (SimpleHUD* hud = SimpleHUD::Instance()) hud->ShowPickUpPanel(ammoToAdd, kAmmoMessage);
    if (removeOnUse) RemoveFromScene(objectPoolIndex);
}

void AmmoPickup::Describe(engine::FieldList<AmmoPickup> fields)
{
    fields.Field("weaponNumber", &AmmoPickup::weaponNumber)
        .Field("ammoToAdd", &AmmoPickup::ammoToAdd)
        .Field("objectPoolIndex", &AmmoPickup::objectPoolIndex)
        .Field("removeOnUse", &AmmoPickup::removeOnUse)
        .Field("pickupSound", &AmmoPickup::pickupSound)
        .Field("fullSound", &AmmoPickup::fullSound);
}

} // namespace game
