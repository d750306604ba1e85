#pragma once

#include "game/pickups/ConsumablePickup.h"

namespace game {

// Drunk, it lowers the player's thirst and restores a little health.
class DrinkPickup : public ConsumablePickup {
public:
    int thirstToRemove = 15;

    DrinkPickup();

    static void Describe(engine::FieldList<DrinkPickup> fields);

protected:
    int AmountToRemove() const override { return thirstToRemove; }
};

} // namespace game
