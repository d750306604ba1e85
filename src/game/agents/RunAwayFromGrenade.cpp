#include "game/agents/RunAwayFromGrenade.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/agents/BaseScript.h"

namespace game {

namespace {
// A grenade still rolling or flying this far from where the flight was planned is fled anew.
constexpr float kReplanDistance = 2.0f;
// The mesh point is searched only in a small circle, so that it stays out of the blast.
constexpr float kMeshSearchRadius = 2.0f;
} // namespace

glm::vec3 RunAwayFromGrenade::FleePoint(const glm::vec3& grenade, const glm::vec3& agent, float distance)
{
    // On the agent's own floor: a grenade still in the air has none beneath it to look from.
    const glm::vec3 ground(grenade.x, agent.y, grenade.z);
    const glm::vec3 away = agent - ground;
    glm::vec3 direction(engine::Random::Range(-0.5f, 0.5f), 0.0f, engine::Random::Range(-0.5f, 0.5f));
    // Never across the grenade: the run keeps to the agent's side of it.
    if (glm::dot(direction, away) < 0.0f) direction = -direction;
    if (glm::dot(direction, direction) < 1e-4f) direction = away;
    if (glm::dot(direction, direction) < 1e-4f) direction = glm::vec3(1.0f, 0.0f, 0.0f);
    return ground + glm::normalize(direction) * distance;
}

void RunAwayFromGrenade::Initiate(BaseScript& brain)
{
    CustomAIBehaviour::Initiate(brain);
    grenade_ = brain.transformToRunFrom;
    if (!grenade_) return;
    Plan();
    brain.SetSprintSpeed();
}

void RunAwayFromGrenade::Plan()
{
    plannedFrom_ = grenade_->position();
    targetVector = Navigable(FleePoint(plannedFrom_, myTransform->position(), baseScript->distToRunFromGrenades),
                             kMeshSearchRadius);
}

void RunAwayFromGrenade::AICycle()
{
    if (!grenade_) {
        KillBehaviour();
        return;
    }
    const glm::vec3 moved = glm::vec3(grenade_->position()) - plannedFrom_;
    if (moved.x * moved.x + moved.z * moved.z > kReplanDistance * kReplanDistance) Plan();
}

} // namespace game
