#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/pickups/Pickup.h"

namespace game {

class PlayerWeapons;
class WeaponItem;

// A weapon lying in the scene for the player to take; dropped enemy guns remove themselves after
// a while so that the floor does not fill up with them. With a full inventory the weapon in hand
// (or the first droppable one) makes room.
class WeaponPickup : public Pickup {
public:
    // Place of the offered weapon in the inventory's weapon order.
    int weaponNumber = 0;
    engine::Ref<engine::GameObject> weaponObj;
    int weaponToDrop = 0;
    float removeTime = 0.0f;
    bool isPurchase = false;
    const WeaponItem* puerchaseWeapon = nullptr;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;

    void Start() override;
    void PickUpItem() override;
    void RemovePickup();

    static void Describe(engine::FieldList<WeaponPickup> fields);

private:
    void MakeRoom();
};

} // namespace game
