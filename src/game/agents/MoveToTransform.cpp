/*
 * Each cycle aims targetVector at the movement target, or at the agent's own position when there
 * is none.
 */
#include "game/agents/MoveToTransform.h"

#include "engine/core/Transform.h"
#include "game/agents/BaseScript.h"

namespace game {

void MoveToTransform::AICycle()
{
    const engine::Transform* goal = baseScript->movementTargetTransform.get();
    targetVector = goal ? goal->position() : myTransform->position();
}

} // namespace game
