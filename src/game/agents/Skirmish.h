#pragma once

#include "game/agents/CustomAIBehaviour.h"

namespace game {

// Keeps moving between random points at fighting distance from the target.
class Skirmish : public CustomAIBehaviour {
public:
    Skirmish() : CustomAIBehaviour(AIBehaviour::Skirmish, BehaviourLevel::Combat) {}
    void AICycle() override;

    // A point between the brain's skirmish distances from `target`; on the agent's side of the
    // target unless the brain may cross behind it.
    static glm::vec3 SkirmishPoint(const BaseScript& brain, const glm::vec3& target);

private:
    bool hasPoint_ = false;
    float leaveTime_ = 0.0f;
};

} // namespace game
