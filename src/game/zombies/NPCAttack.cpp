#include "game/zombies/NPCAttack.h"

#include "engine/data/FieldCodec.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void NPCAttack::Describe(engine::FieldList<NPCAttack> fields)
{
    fields.Field("muzzleFlash", &NPCAttack::muzzleFlash);
}

} // namespace game
