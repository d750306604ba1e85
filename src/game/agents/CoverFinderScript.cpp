/*
 * Filters the scene's cover nodes by cheap tests first and casts sight lines only for those that
 * remain. Ranges are measured to the enemy's position, but hiding is judged against its aim point.
 * RandomCover tests every remaining node and draws one, while the other methods walk the list from
 * the nearest and stop at the first that hides. The node is only returned: claiming it is left to
 * the caller.
 */
#include "game/agents/CoverFinderScript.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldCodec.h"
#include "game/agents/BaseScript.h"
#include "game/agents/CoverNodeScript.h"
#include "game/enemies/ControllerScript.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {

float SquaredDistance(const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

// Compares without a square root and includes both ends: limits of 10 and 50 accept squared
// distances from 100 to 2500, so a spot 60 away (3600) fails. The limits must not be negative, as
// squaring would lose their sign.
bool Within(float squared, float low, float high) { return squared >= low * low && squared <= high * high; }

} // namespace

CoverNodeScript* CoverFinderScript::FindCover(const BaseScript& brain, const glm::vec3& enemyPos,
                                              const glm::vec3& enemyAimPoint,
                                              const std::optional<glm::vec3>& lastCover) const
{
    const ControllerScript* controller = ControllerScript::currentController;
    if (!controller) return nullptr;
    const glm::vec3 here = brain.transform().position();
    const float enemyDist = SquaredDistance(here, enemyPos);
    struct Candidate {
        CoverNodeScript* node;
        float fromMe;
    };
    std::vector<Candidate> fitting;
    for (const engine::Ref<CoverNodeScript>& ref : controller->coverNodeScripts) {
        CoverNodeScript* node = ref.get();
        if (!node || !node->gameObject().activeInHierarchy() || node->coverNodeGroup != coverNodeGroup) continue;
        if (!node->IsFreeFor(brain)) continue;
        const glm::vec3 spot = node->transform().position();
        const float fromMe = SquaredDistance(spot, here);
        if (fromMe > maxDistToCover * maxDistToCover) continue;
        // Rules out the whole area around the last spot, not just that node: at 20, everything
        // closer than 400 squared is passed over. Without a last cover the test is skipped.
        if (lastCover && SquaredDistance(spot, *lastCover) < minDistBetweenLastCover * minDistBetweenLastCover)
            continue;
        // Applies only when the agent has a point to defend; otherwise nodes anywhere within the
        // other limits qualify.
        if (brain.keyTransform &&
            SquaredDistance(spot, brain.keyTransform->position()) > defendingDist * defendingDist)
            continue;
        const float fromEnemy = SquaredDistance(spot, enemyPos);
        if (!Within(fromEnemy, minCoverDistFromEnemy, maxCoverDistFromEnemy)) continue;
        // Advancing takes only spots that bring the agent a real step nearer.
        if (currentCoverSeekMethod == CoverSeekMethods::AdvanceTowardsTarget &&
            fromEnemy > enemyDist - minDistToAdvance * minDistToAdvance)
            continue;
        // The distance is kept with the node so that sorting need not work it out again.
        fitting.push_back({node, fromMe});
    }
    const auto hides = [&](const Candidate& candidate) {
        return candidate.node->HidesFrom(enemyAimPoint, brain.layerMask);
    };
    if (currentCoverSeekMethod == CoverSeekMethods::RandomCover) {
        // Exposed nodes go before the draw, so the pick cannot land on one, and the empty check
        // has to come before indexing.
        std::erase_if(fitting, [&](const Candidate& candidate) { return !hides(candidate); });
        if (fitting.empty()) return nullptr;
        return fitting[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(fitting.size())))].node;
    }
    // The nearest spot that hides, the first listed of equally near ones: looked for nearest first,
    // so that the sight lines, which cost the most, are cast only until one hides.
    std::stable_sort(fitting.begin(), fitting.end(),
                     [](const Candidate& a, const Candidate& b) { return a.fromMe < b.fromMe; });
    const auto nearest = std::find_if(fitting.begin(), fitting.end(), hides);
    return nearest != fitting.end() ? nearest->node : nullptr;
}

void CoverFinderScript::Describe(engine::FieldList<CoverFinderScript> fields)
{
    fields.Field("currentCoverSeekMethod", &CoverFinderScript::currentCoverSeekMethod)
        .Field("minDistBetweenLastCover", &CoverFinderScript::minDistBetweenLastCover)
        .Field("minCoverDistFromEnemy", &CoverFinderScript::minCoverDistFromEnemy)
        .Field("maxCoverDistFromEnemy", &CoverFinderScript::maxCoverDistFromEnemy)
        .Field("maxDistToCover", &CoverFinderScript::maxDistToCover)
        .Field("minDistToAdvance", &CoverFinderScript::minDistToAdvance)
        .Field("defendingDist", &CoverFinderScript::defendingDist)
        .Field("coverNodeGroup", &CoverFinderScript::coverNodeGroup);
}

} // namespace game
