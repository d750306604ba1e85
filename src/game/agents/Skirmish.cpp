/*
 * Picks a point around the target, walks there, waits a random time and picks the next. Between
 * cycles hasPoint_ tells whether targetVector is such a point, and leaveTime_ holds the end of the
 * wait, or -1 while the agent is still on its way.
 */
#include "game/agents/Skirmish.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/agents/BaseScript.h"

#include <cmath>

namespace game {

namespace {
constexpr float kArrivedDist = 1.5f;
constexpr float kTwoPi = 6.2831853f;
} // namespace

glm::vec3 Skirmish::SkirmishPoint(const BaseScript& brain, const glm::vec3& target)
{
    const float angle = engine::Random::Range(0.0f, kTwoPi);
    glm::vec3 direction(std::cos(angle), 0.0f, std::sin(angle));
    const glm::vec3 toMe = glm::vec3(brain.transform().position()) - target;
    // Turning the direction round mirrors a point on the far side to the agent's side, so one draw
    // is enough.
    if (!brain.canCrossBehindTarget && glm::dot(direction, toMe) < 0.0f) direction = -direction;
    const float distance = engine::Random::Range(brain.minSkirmishDistFromTarget, brain.maxSkirmishDistFromTarget);
    return target + direction * distance;
}

void Skirmish::AICycle()
{
    if (!baseScript->targetTransform) {
        targetVector = myTransform->position();
        // Forgetting the point makes the next target get a fresh one at once, without waiting out
        // the old.
        hasPoint_ = false;
        return;
    }
    const float now = engine::Time::time();
    const glm::vec3 offset = targetVector - glm::vec3(myTransform->position());
    const bool arrived = glm::dot(offset, offset) < kArrivedDist * kArrivedDist;
    // The wait is drawn once per point; without the sign test each cycle near the point would put
    // the departure off again.
    if (arrived && leaveTime_ < 0.0f)
        leaveTime_ = now + engine::Random::Range(0.0f, baseScript->maxTimeToWaitAtEachSkirmishPoint);
    if (!hasPoint_ || (leaveTime_ >= 0.0f && now >= leaveTime_)) {
        targetVector = Navigable(SkirmishPoint(*baseScript, baseScript->targetTransform->position()),
                                 baseScript->maxSkirmishDistFromTarget);
        hasPoint_ = true;
        leaveTime_ = -1.0f;
    }
}

} // namespace game
