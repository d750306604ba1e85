#include "game/hud/ChangeControlMotion.h"

#include "engine/data/FieldCodec.h"

namespace game {

void ChangeControlMotion::Awake()
{
    Instance = this;
}

void ChangeControlMotion::OnDestroy()
{
    if (Instance == this) Instance = nullptr;
}

void ChangeControlMotion::Describe(engine::FieldList<ChangeControlMotion> fields)
{
    fields.Field("pickGrendaNum", &ChangeControlMotion::pickGrendaNum);
}

} // namespace game
