/*
 * Moves an agent sideways for a fixed time by borrowing its navigation agent. Initiate picks a
 * side at random, aims for a point short of any obstacle and swaps in its own speed, acceleration
 * and stopping distance. EachFrame asks for the end once the time is up, and OnEndBehaviour puts
 * the saved settings back.
 */
#include "game/agents/Dodge.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "game/agents/BaseScript.h"

namespace game {

namespace {
constexpr float kDodgeAcceleration = 10000.0f;
// The agent's body stays this far from what ends its sidestep.
constexpr float kWallClearance = 0.5f;
} // namespace

glm::vec3 Dodge::DodgeDestination(const glm::vec3& from, const glm::vec3& side, float distance, float clearHeight,
                                  int mask)
{
    const glm::vec3 up(0.0f, clearHeight, 0.0f);
    engine::RaycastHit hit;
    // The ray runs at clearHeight above the start, so lower obstacles do not shorten the step.
    // With a distance of 3, a hit at 2 gives 1.5, and a hit at 0.3 gives 0 rather than a step
    // backwards.
    if (engine::Physics::Raycast(from + up, side, hit, distance, mask))
        distance = std::max(hit.distance - kWallClearance, 0.0f);
    return from + side * distance;
}

void Dodge::Initiate(BaseScript& brain)
{
    CustomAIBehaviour::Initiate(brain);
    brain.isDodging = true;
    const bool left = engine::Random::value() < 0.5f;
    const glm::vec3 side = glm::vec3(myTransform->right()) * (left ? -1.0f : 1.0f);
    targetVector = DodgeDestination(myTransform->position(), side, brain.dodgingSpeed * brain.dodgingTime,
                                    brain.dodgingClearHeight, brain.layerMask);
    brain.SetAiming(false);
    if (navI) {
        savedAcceleration_ = navI->acceleration;
        savedStoppingDistance_ = navI->stoppingDistance;
        navI->acceleration = kDodgeAcceleration;
        navI->stoppingDistance = 0.0f;
        navI->speed = brain.dodgingSpeed;
        moved_ = true;
    }
    if (brain.animator) brain.animator->SetTrigger(left ? "DodgeLeft" : "DodgeRight");
    endTime_ = engine::Time::time() + brain.dodgingTime;
}

void Dodge::EachFrame()
{
    if (engine::Time::time() >= endTime_) KillBehaviour();
}

void Dodge::OnEndBehaviour()
{
    // Without moved_, an agent whose settings were never saved would be given the zeros these
    // fields start with.
    if (moved_ && navI) {
        navI->acceleration = savedAcceleration_;
        navI->stoppingDistance = savedStoppingDistance_;
    }
    moved_ = false;
    baseScript->isDodging = false;
    baseScript->SetProperSpeed();
    baseScript->SetAiming(true);
}

} // namespace game
