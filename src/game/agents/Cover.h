#pragma once

#include "game/agents/CustomAIBehaviour.h"

namespace game {

// Fights from the scene's cover nodes: walks to the nearest fitting one, stays a while as
// long as it hides the agent from its target, then moves on; with no cover it charges.
class Cover : public CustomAIBehaviour {
public:
    Cover() : CustomAIBehaviour(AIBehaviour::Cover, BehaviourLevel::Combat) {}
    void AICycle() override;
    void OnEndBehaviour() override;

private:
    // A spot the agent is done with (its time ran out, it no longer hides it) is not taken
    // again right away.
    void LeaveCover(bool doneWithIt);
    float leaveTime_ = 0.0f;
    float nextSafetyCheck_ = 0.0f;
    float noCoverSince_ = -1.0f;
    bool hasLastCover_ = false;
    glm::vec3 lastCoverPos_{0.0f};
};

} // namespace game
