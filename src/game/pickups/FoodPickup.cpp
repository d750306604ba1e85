/*
 * Ties the shared consumable behaviour to hunger by handing the base class the player's hunger
 * flag, points and update method.
 */
#include "game/pickups/FoodPickup.h"

#include "engine/audio/AudioClipCodec.h"
#include "engine/data/FieldCodec.h"
#include "game/player/FPSPlayer.h"

namespace game {

FoodPickup::FoodPickup()
    : ConsumablePickup({&FPSPlayer::usePlayerHunger, &FPSPlayer::hungerPoints, &FPSPlayer::UpdateHunger})
{
}

void FoodPickup::Describe(engine::FieldList<FoodPickup> fields)
{
    // Inherited fields are listed here beside the class's own; a new one has to be added here too.
    fields.Field("hungerToRemove", &FoodPickup::hungerToRemove)
        .Field("healthToRestore", &FoodPickup::healthToRestore)
        .Field("removeOnUse", &FoodPickup::removeOnUse)
        .Field("pickupSound", &FoodPickup::pickupSound)
        .Field("fullSound", &FoodPickup::fullSound);
}

} // namespace game
