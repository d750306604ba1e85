/*
 * Keeps one random point in targetVector and calls PickPoint for another when there is none yet,
 * when the agent is near it, or when its time has run out.
 */
#include "game/agents/Wander.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/agents/BaseScript.h"

namespace game {

namespace {
constexpr float kGiveUpAfter = 20.0f;
}

void Wander::PickPoint()
{
    const float diameter = baseScript->wanderDiameter;
    // A diameter of 10 gives offsets from -5 to 5 on each axis, measured from where the agent
    // stands now.
    const glm::vec3 offset(engine::Random::Range(-0.5f, 0.5f) * diameter, 0.0f,
                           engine::Random::Range(-0.5f, 0.5f) * diameter);
    targetVector = Navigable(myTransform->position() + offset, diameter * 0.5f);
    hasPoint_ = true;
    giveUpTime_ = engine::Time::time() + kGiveUpAfter;
}

void Wander::AICycle()
{
    const glm::vec3 offset = targetVector - glm::vec3(myTransform->position());
    const float near = baseScript->distToChooseNewWanderPoint;
    if (!hasPoint_ || glm::dot(offset, offset) < near * near || engine::Time::time() > giveUpTime_) PickPoint();
}

} // namespace game
