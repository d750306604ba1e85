#pragma once

#include "game/agents/CustomAIBehaviour.h"

namespace game {

// Closes in on the target until it is near and in sight, then holds its ground.
class ChargeTarget : public CustomAIBehaviour {
public:
    ChargeTarget() : CustomAIBehaviour(AIBehaviour::GoToMoveTarget, BehaviourLevel::Combat) {}
    void AICycle() override;

    // Where a coverless agent heads for its target: the target while it is far or out of sight,
    // else where the agent stands.
    static glm::vec3 ChargePoint(const BaseScript& brain);
};

} // namespace game
