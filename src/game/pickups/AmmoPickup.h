#pragma once

#include "engine/core/Ref.h"
#include "game/pickups/Pickup.h"

namespace game {

class PlayerWeapons;
class WeaponBehavior;

// Ammunition for the weapon in hand, or grenades when it offers weapon number 5. Stuck arrows
// turn into one of these.
class AmmoPickup : public Pickup {
public:
    static constexpr int kGrenadePickup = 5;

    int weaponNumber = 0;
    int ammoToAdd = 1;
    // 0: destroyed after use; otherwise handed back to this index of the object pool.
    int objectPoolIndex = 0;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    // The weapon this pickup last served.
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;

    void Start() override;
    void PickUpItem() override;

    static void Describe(engine::FieldList<AmmoPickup> fields);
};

} // namespace game
