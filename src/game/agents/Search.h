#pragma once

#include "game/agents/CustomAIBehaviour.h"

namespace game {

// Walks to the last noise the agent heard; as the investigation of one sound it ends there.
class Search : public CustomAIBehaviour {
public:
    explicit Search(bool investigateOneSound)
        : CustomAIBehaviour(investigateOneSound ? AIBehaviour::InvestigateSound : AIBehaviour::Search,
                            investigateOneSound ? BehaviourLevel::None : BehaviourLevel::Idle),
          investigateOneSound_(investigateOneSound)
    {
    }
    void AICycle() override;

private:
    bool investigateOneSound_;
};

} // namespace game
