#pragma once

#include "game/agents/CustomAIBehaviour.h"

namespace game {

// Walks the agent's patrol nodes in order, round and round.
class Patrol : public CustomAIBehaviour {
public:
    Patrol() : CustomAIBehaviour(AIBehaviour::Patrolling, BehaviourLevel::Idle) {}
    void AICycle() override;
    int currentNode = 0;
};

} // namespace game
