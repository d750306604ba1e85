#pragma once

#include "game/agents/CustomAIBehaviour.h"

namespace game {

// Reels back from a heavy hit for a moment, if there is room behind the agent.
class Stagger : public CustomAIBehaviour {
public:
    Stagger() : CustomAIBehaviour(AIBehaviour::Stagger, BehaviourLevel::None) {}
    void Initiate(BaseScript& brain) override;
    void EachFrame() override;
    void OnEndBehaviour() override;

private:
    float endTime_ = 0.0f;
    bool reeling_ = false;
};

} // namespace game
