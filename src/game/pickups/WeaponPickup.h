#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

namespace game {

// A weapon lying in the scene for the player to take; dropped enemy guns remove themselves after
// a while so that the floor does not fill up with them.
class WeaponPickup : public engine::Behaviour {
public:
    // Place of the offered weapon in the inventory's weapon order.
    int weaponNumber = 0;
    bool removeOnUse = true;
    float startTime = 0.0f;

    // Removes the pickup once `waitTime` seconds have passed from now.
    void DestroyWeapon(float waitTime);

    static void Describe(engine::FieldList<WeaponPickup> fields);

private:
    engine::Routine DestroyAfter(float waitTime);
};

} // namespace game
