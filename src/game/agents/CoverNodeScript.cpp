#include "game/agents/CoverNodeScript.h"

#include "engine/core/Transform.h"
#include "engine/data/FieldCodec.h"

namespace game {

engine::Vector3 CoverNodeScript::FiringPosition() const
{
    return firingPosition ? firingPosition->position() : transform().position();
}

void CoverNodeScript::Describe(engine::FieldList<CoverNodeScript> fields)
{
    fields.Field("coverNodeGroup", &CoverNodeScript::coverNodeGroup)
        .Field("firingPosition", &CoverNodeScript::firingPosition)
        .Field("standingCover", &CoverNodeScript::standingCover);
}

} // namespace game
