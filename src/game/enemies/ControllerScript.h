#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"
#include "game/enemies/Target.h"

#include "engine/core/Vector.h"
#include <vector>

namespace game {

class TargetScript;

// The scene's target registry: every combatant registers here and learns which of the others are
// its friends and its enemies. One per scene, reached through currentController.
class ControllerScript : public engine::Behaviour {
public:
    static inline ControllerScript* currentController = nullptr;
    static inline bool pMode = false;

    std::vector<Target> currentTargets;
    int currentID = 0;
    int layerMask = 0;
    std::vector<engine::Ref<engine::Behaviour>> coverNodeScripts;
    std::vector<engine::Vector3> currentDynamicCoverSpots;
    float minDistForDynamicCoverSimilarity = 3.0f;
    bool usePerformanceMode = false;
    std::vector<engine::Ref<engine::Behaviour>> parkourLinks;
    float maximumtDistForParkour = 3.0f;

    void Awake() override;
    void OnDestroy() override;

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
