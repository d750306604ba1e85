/*
 * Initiate looks for room behind the agent and, if there is some, halts navigation and starts the
 * animation. EachFrame ends the behaviour when staggerTime is over, and OnEndBehaviour undoes what
 * Initiate did.
 */
#include "game/agents/Stagger.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "game/agents/BaseScript.h"

namespace game {

namespace {
constexpr float kBodyHeight = 1.0f;
}

void Stagger::Initiate(BaseScript& brain)
{
    CustomAIBehaviour::Initiate(brain);
    targetVector = myTransform->position();
    // The line is cast at body height, not along the floor at the agent's feet.
    const glm::vec3 body = glm::vec3(myTransform->position()) + glm::vec3(0.0f, kBodyHeight, 0.0f);
    const glm::vec3 behind = body - glm::vec3(myTransform->forward()) * brain.minDistRequiredToStagger;
    // Reeling into a wall would look broken: with no room the hit is simply taken.
    reeling_ = !engine::Physics::Linecast(body, behind, brain.layerMask);
    if (!reeling_) return;
    if (navI && navI->isOnNavMesh()) navI->SetIsStopped(true);
    if (brain.animator) brain.animator->SetTrigger("Stagger");
    endTime_ = engine::Time::time() + brain.staggerTime;
}

void Stagger::EachFrame()
{
    // Without room the behaviour ends here on its first frame, not inside Initiate.
    if (!reeling_ || engine::Time::time() >= endTime_) KillBehaviour();
}

void Stagger::OnEndBehaviour()
{
    // Movement, speed and aim are restored only if the reeling began; isStaggered is cleared
    // either way.
    if (reeling_) {
        if (navI && navI->isOnNavMesh()) navI->SetIsStopped(false);
        baseScript->SetSpeed(baseScript->runSpeed);
        baseScript->SetAiming(true);
    }
    reeling_ = false;
    baseScript->isStaggered = false;
}

} // namespace game
