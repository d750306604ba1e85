#pragma once

#include "game/pickups/ConsumablePickup.h"

namespace game {

// Eaten, it lowers the player's hunger and restores a little health.
class FoodPickup : public ConsumablePickup {
public:
    int hungerToRemove = 15;

    FoodPickup();

    static void Describe(engine::FieldList<FoodPickup> fields);

protected:
    int AmountToRemove() const override { return hungerToRemove; }
};

} // namespace game
