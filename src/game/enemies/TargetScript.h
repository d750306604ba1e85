#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "game/enemies/Target.h"

#include <vector>

namespace game {

class BaseScript;

// A combatant's identity in the scene's target registry: its team, the teams it treats as friends
// and enemies, and the points others aim and look at. Agents and the player each carry one.
class TargetScript : public engine::Behaviour {
public:
    int myTeamID = 0;
    std::vector<int> alliedTeamsIDs;
    std::vector<int> enemyTeamsIDs;
    int myUniqueID = 0;
    engine::Ref<engine::Transform> targetObjectTransform;
    engine::Ref<engine::Transform> myLOSTarget;
    engine::Ref<engine::Transform> eyeTransform;
    engine::Ref<engine::GameObject> healthScriptHolder;
    float targetPriority = 1.0f;
    engine::Ref<BaseScript> myAIBaseScript;
    int layerMask = 0;
    bool isPlaying = true;

    // Awareness, used by an agent's brain; on the player these have no effect.
    float myFieldOfView = 130.0f;
    float effectiveFOV = 65.0f;
    float maxDistToNoticeTarget = 9999.0f;
    float timeBetweenLOSChecks = 0.5f;
    float timeBetweenTargetChecksIfEngaging = 7.0f;
    float timeBetweenTargetChecksIfNotEngaging = 12.0f;
    float distToLoseAwareness = 35.0f;
    float shoutDist = 50.0f;
    float timeBetweenReactingToSounds = 15.0f;
    bool shouldReactToNewSound = true;
    bool engaging = false;
    std::vector<int> targetIDs;
    std::vector<engine::Vector3> lastKnownTargetPositions;
    std::vector<Target> listOfCurrentlyNoticedTargets;
    // Delivered by the registry whenever its teams change.
    std::vector<Target> allyTargets;
    std::vector<Target> enemyTargets;
    Target currentEnemyTarget;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void RegisterThisTargetFromPLay();
    void RemoveThisTargetFromPLay();
    void SetNewTeam(int newTeam);
    int GetUniqueID() const { return myUniqueID; }
    const std::vector<int>& GetEnemyTeamIDs() const { return enemyTeamsIDs; }
    // A melee blow of `h` by fighter `attackerId` (-1 nobody).
    void ApplyDamage(float h, int attackerId = -1);

    // Handed over by the registry whenever its teams change (allies first). A noticed target
    // that is no longer among the enemies (dead, gone, changed sides) is forgotten at once.
    void UpdateEnemyAndAllyLists(std::vector<Target> allies, std::vector<Target> enemies);
    // Looks for enemies within the field of view (or all around) and in clear sight.
    void CheckForLOSAwareness(bool shouldCheck360);
    void NoticeATarget(const Target& newTarget);
    void ChooseTarget();
    // Drops noticed targets that slipped away; ends the fight when none is left. Gives, for each
    // target still noticed, whether it is in sight.
    std::vector<bool> CheckIfWeStillHaveAwareness();
    void HearSound(const glm::vec3& soundPos);
    void WarnOfGrenade(engine::Transform* grenade, float distance);

    glm::vec3 EyePosition() const;
    // The point others aim and look at.
    glm::vec3 AimPoint() const;
    // Whether a line from the eye to the target's aim point is clear of sight-blocking layers.
    bool CanSee(const Target& target) const;

    static void Describe(engine::FieldList<TargetScript> fields);

private:
    bool IsEngaging() const;
    void Forget(std::size_t noticedIndex);
    engine::Routine LOSLoop();
    engine::Routine ChooseTargetLoop();
    engine::Routine ListenAgainLater();
};

} // namespace game
