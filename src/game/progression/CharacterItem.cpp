/*
 * Binds the JSON keys of a character record to its members for CatalogueLoader. A key that is not
 * listed here makes the loader drop the whole catalogue, while a listed key absent from a record
 * leaves that member's default.
 */
#include "game/progression/CharacterItem.h"

#include "engine/data/FieldCodec.h"

namespace game {

void CharacterItem::Describe(engine::FieldList<CharacterItem> fields)
{
    fields.Field("id", &CharacterItem::id)
        .Field("shopType", &CharacterItem::shopType)
        .Field("displayName", &CharacterItem::displayName)
        .Field("owned", &CharacterItem::owned)
        .Field("price", &CharacterItem::price)
        .Field("bullet", &CharacterItem::bullet)
        .Field("power", &CharacterItem::power)
        .Field("fireRate", &CharacterItem::fireRate)
        .Field("stars", &CharacterItem::stars)
        .Field("shopGunSprite", &CharacterItem::shopGunSprite)
        .Field("rewardTimes", &CharacterItem::rewardTimes);
}

} // namespace game
