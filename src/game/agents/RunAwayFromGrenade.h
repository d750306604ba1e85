#pragma once

#include "game/agents/CustomAIBehaviour.h"

namespace game {

// Runs from a live grenade to a point outside its reach until it has gone off.
class RunAwayFromGrenade : public CustomAIBehaviour {
public:
    RunAwayFromGrenade() : CustomAIBehaviour(AIBehaviour::RunFromGrenade, BehaviourLevel::None) {}
    void Initiate(BaseScript& brain) override;
    void AICycle() override;

    // A point `distance` from the grenade, in a random direction (away from the agent's side
    // when the draw gives none), so that the flight always ends that far away.
    static glm::vec3 FleePoint(const glm::vec3& grenade, const glm::vec3& agent, float distance);

private:
    engine::Ref<engine::Transform> grenade_;
};

} // namespace game
