#include "game/agents/GunScript.h"

#include "engine/data/FieldCodec.h"

namespace game {

void GunScript::Describe(engine::FieldList<GunScript> fields)
{
    fields.Field("targetId", &GunScript::targetId).Field("throwGrenadeTimes", &GunScript::throwGrenadeTimes);
}

} // namespace game
