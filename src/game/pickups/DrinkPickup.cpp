/*
 * Ties the shared consumable behaviour to thirst by handing the base class the player's thirst
 * flag, points and update method.
 */
#include "game/pickups/DrinkPickup.h"

#include "engine/audio/AudioClipCodec.h"
#include "engine/data/FieldCodec.h"
#include "game/player/FPSPlayer.h"

namespace game {

DrinkPickup::DrinkPickup()
    : ConsumablePickup({&FPSPlayer::usePlayerThirst, &FPSPlayer::thirstPoints, &FPSPlayer::UpdateThirst})
{
}

void DrinkPickup::Describe(engine::FieldList<DrinkPickup> fields)
{
    // Inherited fields are listed here beside the class's own; a new one has to be added here too.
    fields.Field("thirstToRemove", &DrinkPickup::thirstToRemove)
        .Field("healthToRestore", &DrinkPickup::healthToRestore)
        .Field("removeOnUse", &DrinkPickup::removeOnUse)
        .Field("pickupSound", &DrinkPickup::pickupSound)
        .Field("fullSound", &DrinkPickup::fullSound);
}

} // namespace game
