#include "game/weapons/PlayerWeapons.h"

#include "engine/data/FieldCodec.h"

namespace game {

void PlayerWeapons::Describe(engine::FieldList<PlayerWeapons> fields)
{
    fields.Field("currentWeapon", &PlayerWeapons::currentWeapon)
        .Field("grenadeWeapon", &PlayerWeapons::grenadeWeapon)
        .Field("shadeColor", &PlayerWeapons::shadeColor)
        .Field("sunLightObj", &PlayerWeapons::sunLightObj)
        .Field("waterMuzzleFlashColor", &PlayerWeapons::waterMuzzleFlashColor);
}

} // namespace game
