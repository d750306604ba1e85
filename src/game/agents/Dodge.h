#pragma once

#include "game/agents/CustomAIBehaviour.h"

namespace game {

// A quick sidestep out of the target's line of fire.
class Dodge : public CustomAIBehaviour {
public:
    Dodge() : CustomAIBehaviour(AIBehaviour::Dodging, BehaviourLevel::None) {}
    void Initiate(BaseScript& brain) override;
    void EachFrame() override;
    void OnEndBehaviour() override;

    // Where a sidestep of `distance` to one side ends: short of the first obstacle on the way.
    static glm::vec3 DodgeDestination(const glm::vec3& from, const glm::vec3& side, float distance,
                                      float clearHeight, int mask);

private:
    float endTime_ = 0.0f;
    float savedAcceleration_ = 0.0f;
    float savedStoppingDistance_ = 0.0f;
    bool moved_ = false;
};

} // namespace game
