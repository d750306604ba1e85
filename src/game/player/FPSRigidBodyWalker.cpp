#include "game/player/FPSRigidBodyWalker.h"

#include "engine/data/FieldCodec.h"

namespace game {

void FPSRigidBodyWalker::Describe(engine::FieldList<FPSRigidBodyWalker> fields)
{
    fields.Field("forwardSprintOnly", &FPSRigidBodyWalker::forwardSprintOnly)
        .Field("capsuleRadius", &FPSRigidBodyWalker::capsuleRadius);
}

} // namespace game
