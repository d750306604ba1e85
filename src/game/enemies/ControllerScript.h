#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"
#include "game/enemies/Target.h"

#include "engine/core/Vector.h"
#include <vector>

namespace game {

class CoverNodeScript;
class TargetScript;

// The scene's target registry: every combatant registers here and learns which of the others are
// its friends and its enemies. One per scene, reached through currentController.
class ControllerScript : public engine::Behaviour {
public:
    static inline ControllerScript* currentController = nullptr;
    static inline bool pMode = false;

    std::vector<Target> currentTargets;
    int currentID = 0;
    // Scene geometry and breakable geometry block sight unless a scene says otherwise.
    int layerMask = (1 << 0) | (1 << 1);
    // Gathered from the scene when the registry starts.
    std::vector<engine::Ref<CoverNodeScript>> coverNodeScripts;
    std::vector<engine::Vector3> currentDynamicCoverSpots;
    float minDistForDynamicCoverSimilarity = 3.0f;
    bool usePerformanceMode = false;
    std::vector<engine::Ref<engine::Behaviour>> parkourLinks;
    float maximumtDistForParkour = 3.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Takes in the cover nodes the scene holds now.
    void GatherCoverNodes();
    // Every registered target of one of `teams` within `radius` of the position hears it.
    void CreateSound(const glm::vec3& position, float radius, const std::vector<int>& teams);

    int AddTarget(int id, engine::Transform* transformToAdd, TargetScript* script);
    void RemoveTargetFromTargetList(int id);
    void ChangeAgentsTeam(int uI, int newTeam);
    void ChangeAgentsTeam(int uI, int newTeam, bool shouldUpdateTargetListsNow);
    void UpdateAllEnemiesEnemyLists();
    std::vector<Target> GetCurrentTargetsWithIDs(const std::vector<int>& ids) const;
    const std::vector<Target>& GetCurrentTargets() const { return currentTargets; }
    int GetLayerMask() const { return layerMask; }

    static void Describe(engine::FieldList<ControllerScript> fields);
};

} // namespace game
