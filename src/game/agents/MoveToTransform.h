#pragma once

#include "game/agents/CustomAIBehaviour.h"

namespace game {

// Walks to the agent's movement target and stays there.
class MoveToTransform : public CustomAIBehaviour {
public:
    MoveToTransform() : CustomAIBehaviour(AIBehaviour::MoveToTransform, BehaviourLevel::Idle) {}
    void AICycle() override;
};

} // namespace game
