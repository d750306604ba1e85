#pragma once

#include "game/agents/CustomAIBehaviour.h"

namespace game {

// Runs from a live grenade to a point outside its reach until it has gone off.
class RunAwayFromGrenade : public CustomAIBehaviour {
public:
    RunAwayFromGrenade() : CustomAIBehaviour(AIBehaviour::RunFromGrenade, BehaviourLevel::None) {}
    void Initiate(BaseScript& brain) override;
    void AICycle() override;

    // A point `distance` from the grenade across the agent's floor, in a random direction on the
    // agent's side of it, so that the flight always ends that far away and never crosses it.
    static glm::vec3 FleePoint(const glm::vec3& grenade, const glm::vec3& agent, float distance);

private:
    void Plan();
    engine::Ref<engine::Transform> grenade_;
    glm::vec3 plannedFrom_{0.0f};
};

} // namespace game
