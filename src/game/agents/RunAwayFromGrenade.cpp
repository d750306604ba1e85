#include "game/agents/RunAwayFromGrenade.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/agents/BaseScript.h"

namespace game {

glm::vec3 RunAwayFromGrenade::FleePoint(const glm::vec3& grenade, const glm::vec3& agent, float distance)
{
    glm::vec3 direction(engine::Random::Range(-0.5f, 0.5f), 0.0f, engine::Random::Range(-0.5f, 0.5f));
    if (glm::dot(direction, direction) < 1e-4f) direction = glm::vec3(agent.x - grenade.x, 0.0f, agent.z - grenade.z);
    if (glm::dot(direction, direction) < 1e-4f) direction = glm::vec3(1.0f, 0.0f, 0.0f);
    return grenade + glm::normalize(direction) * distance;
}

void RunAwayFromGrenade::Initiate(BaseScript& brain)
{
    CustomAIBehaviour::Initiate(brain);
    grenade_ = brain.transformToRunFrom;
    if (!grenade_) return;
    // The mesh point is searched only in a small circle, so that it stays out of the blast.
    targetVector = Navigable(FleePoint(grenade_->position(), myTransform->position(), brain.distToRunFromGrenades), 1.0f);
    brain.SetSprintSpeed();
}

void RunAwayFromGrenade::AICycle()
{
    if (!grenade_) KillBehaviour();
}

} // namespace game
