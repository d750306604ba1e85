/*
 * Lists the fields of one random pickup record, its item and chance, by name.
 */
#include "game/pickups/RandomPickUpItem.h"

#include "engine/data/FieldCodec.h"

namespace game {

void RandomPickUpItem::Describe(engine::FieldList<RandomPickUpItem> fields)
{
    fields.Field("item", &RandomPickUpItem::item).Field("randomNum", &RandomPickUpItem::randomNum);
}

} // namespace game
