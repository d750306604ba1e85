/*
 * Runs cover fighting as a sequence of states, one step per cycle: find a node, walk to it, hold
 * it, leave it. The chosen node, its positions and inCover live in the brain, while the timers and
 * the last spot stay here. A cycle that finds a node goes straight on to walking there, and one
 * that leaves a node lets the next cycle search again. OnEndBehaviour gives up the node, so an
 * interrupted agent does not keep it occupied.
 */
#include "game/agents/Cover.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/agents/BaseScript.h"
#include "game/agents/ChargeTarget.h"
#include "game/agents/CoverFinderScript.h"
#include "game/agents/CoverNodeScript.h"
#include "game/agents/GunScript.h"

namespace game {

namespace {
constexpr float kArrivedDist = 1.0f;
}

void Cover::AICycle()
{
    BaseScript& brain = *baseScript;
    const float now = engine::Time::time();
    if (!brain.targetTransform) {
        targetVector = myTransform->position();
        return;
    }
    CoverNodeScript* node = brain.currentCoverNodeScript.get();
    if (!node && coverFinderScript) {
        node = coverFinderScript->FindCover(brain, brain.targetTransform->position(), brain.TargetAimPoint(),
                                            hasLastCover_ ? std::optional<glm::vec3>(lastCoverPos_) : std::nullopt);
        if (node) {
            // Claimed on choosing, not on arrival, so the node is marked as taken while the agent
            // is still walking.
            node->occupant = &brain;
            brain.currentCoverNodeScript = node;
            brain.currentCoverNodePos = node->transform().position();
            brain.currentCoverNodeFiringPos = node->FiringPosition();
            noCoverSince_ = -1.0f;
        }
    }
    if (!node) {
        // A negative value means the wait has not begun. The first failed search starts it, and
        // with a limit of 3 the agent stands still for 3 seconds before charging; finding a node
        // resets it.
        if (noCoverSince_ < 0.0f) noCoverSince_ = now;
        targetVector = now - noCoverSince_ >= brain.maxTimeTilNoCoverCharge ? ChargeTarget::ChargePoint(brain)
                                                                            : glm::vec3(myTransform->position());
        return;
    }

    if (!brain.inCover) {
        targetVector = brain.currentCoverNodePos;
        const glm::vec3 offset = targetVector - glm::vec3(myTransform->position());
        if (glm::dot(offset, offset) < kArrivedDist * kArrivedDist) {
            brain.inCover = true;
            // Arriving at time 100 with limits of 5 and 10, the agent leaves between 105 and 110
            // unless a safety check ends the stay sooner.
            leaveTime_ = now + engine::Random::Range(brain.minTimeInCover, brain.maxTimeInCover);
            nextSafetyCheck_ = now + brain.timeBetweenSafetyChecks;
        }
        return;
    }
    if (now >= nextSafetyCheck_) {
        nextSafetyCheck_ = now + brain.timeBetweenSafetyChecks;
        if (!node->HidesFrom(brain.TargetAimPoint(), brain.layerMask)) {
            LeaveCover(true);
            return;
        }
    }
    if (now >= leaveTime_) {
        LeaveCover(true);
        return;
    }
    // A high cover is shot from beside it; the agent steps back in to reload or while its
    // shield is down.
    const bool firing = brain.shouldFireFromCover && gunScript && !gunScript->IsReloading();
    targetVector = firing ? brain.currentCoverNodeFiringPos : brain.currentCoverNodePos;
}

void Cover::LeaveCover(bool doneWithIt)
{
    BaseScript& brain = *baseScript;
    if (CoverNodeScript* node = brain.currentCoverNodeScript.get()) {
        // Cleared only while it still names this agent, so that another occupant's claim is not
        // erased.
        if (node->occupant.get() == &brain) node->occupant = nullptr;
        if (doneWithIt) {
            hasLastCover_ = true;
            lastCoverPos_ = brain.currentCoverNodePos;
        }
    }
    brain.currentCoverNodeScript = nullptr;
    brain.inCover = false;
}

void Cover::OnEndBehaviour()
{
    // Interrupted (a dodge, a grenade): the spot may be taken again afterwards.
    LeaveCover(false);
}

} // namespace game
