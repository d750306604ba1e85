/*
 * Picks the move target for a charge afresh in each cycle; ChargePoint is static and keeps no
 * state, so Cover shares it.
 */
#include "game/agents/ChargeTarget.h"

#include "engine/core/Transform.h"
#include "game/agents/BaseScript.h"

namespace game {

glm::vec3 ChargeTarget::ChargePoint(const BaseScript& brain)
{
    const glm::vec3 here = brain.transform().position();
    if (!brain.targetTransform) return here;
    const glm::vec3 there = brain.targetTransform->position();
    const float closeEnough = brain.minDistToTargetIfNotInCover * brain.minDistToTargetIfNotInCover;
    const glm::vec3 offset = there - here;
    // At a hold distance of 5 the limit is 25: a visible target 4 away (16) holds the agent, one 6
    // away (36) draws it on.
    if (glm::dot(offset, offset) > closeEnough || !brain.CanSeeTarget()) return there;
    return here;
}

void ChargeTarget::AICycle()
{
    targetVector = ChargePoint(*baseScript);
}

} // namespace game
