#pragma once

#include "game/agents/CustomAIBehaviour.h"

namespace game {

// Strolls from one random point of a square around the agent to the next.
class Wander : public CustomAIBehaviour {
public:
    Wander() : CustomAIBehaviour(AIBehaviour::Wander, BehaviourLevel::Idle) {}
    void AICycle() override;

private:
    void PickPoint();
    bool hasPoint_ = false;
    // A point it cannot reach (an island of the mesh) is given up after a while.
    float giveUpTime_ = 0.0f;
};

} // namespace game
