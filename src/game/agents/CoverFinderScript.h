#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

#include <optional>

namespace game {

class BaseScript;
class CoverNodeScript;

// Chooses the soldier agent's next cover among the scene's cover nodes. Only the authored nodes
// are used: the free ones of its group, away from the last cover, near the point it defends,
// hidden from the enemy and at fighting distance from it; of those, the nearest to the agent.
class CoverFinderScript : public engine::Behaviour {
public:
    enum class CoverSeekMethods { RandomCover = 0, WithinCombatRange = 1, AdvanceTowardsTarget = 2 };

    CoverSeekMethods currentCoverSeekMethod = CoverSeekMethods::WithinCombatRange;
    // Distances, compared squared.
    float minDistBetweenLastCover = 20.0f;
    float minCoverDistFromEnemy = 10.0f;
    float maxCoverDistFromEnemy = 50.0f;
    float maxDistToCover = 9999.0f;
    float minDistToAdvance = 5.0f;
    float defendingDist = 20.0f;
    int coverNodeGroup = 0;

    // The cover to take against an enemy at `enemyPos` aimed at `enemyAimPoint`; none when no
    // node fits. `lastCover` is the spot the agent just left.
    CoverNodeScript* FindCover(const BaseScript& brain, const glm::vec3& enemyPos, const glm::vec3& enemyAimPoint,
                               const std::optional<glm::vec3>& lastCover) const;

    static void Describe(engine::FieldList<CoverFinderScript> fields);
};

} // namespace game
