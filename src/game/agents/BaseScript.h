#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/data/Prefab.h"
#include "game/enemies/OverheadBars.h"
#include "game/agents/CustomAIBehaviour.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class Image;
class NavMeshAgent;
class Text;
} // namespace engine

namespace game {

class CoverNodeScript;
class GunScript;
class HealthScript;
class RotateToAimGunScript;
class SoundScript;
class TargetScript;

// The soldier agent's brain. A decision cycle asks the current behaviour where to go and hands
// that to navigation, melees a target in reach and sprints toward far destinations; every frame
// the behaviour acts and the agent may sidestep a target's line of fire. Combat (cover, charge or
// skirmish) runs while the agent is engaging, an idle behaviour (wander, patrol, search, walk to a
// point) otherwise, and dodges, staggers, grenade throws and flight from grenades interrupt both.
// Nothing of this acts while the match is not running.
class BaseScript : public engine::Behaviour {
public:
    enum class AIType { Berserker = 0, Tactical = 1, Custom = 2, Skirmish = 3 };
    enum class IdleBehaviour { Search = 1, Patrol = 2, Wander = 3, MoveToTransform = 4, Custom = 5 };

    // Movement
    float sprintSpeed = 6.0f;
    float runSpeed = 5.0f;
    float alertSpeed = 4.0f;
    float idleSpeed = 3.0f;
    AIType myAIType = AIType::Tactical;
    IdleBehaviour myIdleBehaviour = IdleBehaviour::Wander;
    float cycleTime = 0.2f;
    float perfCycleTime = 2.0f;

    // Searching, cover and closing in
    float radiusToCallOffSearch = 5.0f;
    float timeBetweenSafetyChecks = 1.0f;
    float minTimeInCover = 5.0f;
    float maxTimeInCover = 10.0f;
    float maxTimeTilNoCoverCharge = 3.0f;
    bool shouldFireFromCover = true;
    float minDistToTargetIfNotInCover = 5.0f;

    // Dodging
    float dodgingSpeed = 6.0f;
    float dodgingTime = 0.5f;
    float dodgingClearHeight = 1.0f;
    float timeBetweenLoSDodges = 4.0f;
    bool shouldTryAndDodge = true;
    float minDistToDodge = 5.0f;

    // Idle routes
    float closeEnoughToPatrolNodeDist = 5.0f;
    float wanderDiameter = 50.0f;
    float distToChooseNewWanderPoint = 4.0f;
    std::vector<engine::Ref<engine::Transform>> patrolNodes;
    engine::Ref<engine::Transform> movementTargetTransform;
    // A point to defend: cover is taken only near it.
    engine::Ref<engine::Transform> keyTransform;

    // Melee and sprint (ranges held squared after wake-up)
    bool canMelee = false;
    float meleeDamage = 100.0f;
    float meleeRange = 2.0f;
    float timeUntilMeleeDamageIsDealt = 0.2f;
    float meleeTime = 0.8f;
    bool canSprint = false;
    float distFromTargetToSprint = 25.0f;

    // Skirmish
    float minSkirmishDistFromTarget = 7.0f;
    float maxSkirmishDistFromTarget = 20.0f;
    bool canCrossBehindTarget = true;
    float maxTimeToWaitAtEachSkirmishPoint = 3.0f;

    // Interruptions
    bool canOverrideBehaviour = true;
    float distToRunFromGrenades = 10.0f;
    bool shouldRunFromGrenades = true;
    float timeUntilBodyIsDestroyedAfterDeath = 60.0f;
    float staggerTime = 1.5f;
    float minDistRequiredToStagger = 2.0f;
    float grenadeDelay = 0.25f;

    // State
    bool engaging = false;
    engine::Ref<engine::Transform> targetTransform;
    bool inCover = false;
    engine::Ref<CoverNodeScript> currentCoverNodeScript;
    engine::Vector3 currentCoverNodePos{0.0f};
    engine::Vector3 currentCoverNodeFiringPos{0.0f};
    bool isDodging = false;
    float timeUntilNextDodge = 0.0f;
    bool isMeleeing = false;
    bool isSprinting = false;
    bool isStaggered = false;
    bool usingOverrideBehaviour = false;
    AIBehaviour lastBehavior = AIBehaviour::Custom;
    engine::Ref<engine::Transform> transformToRunFrom;
    // Where the last sound the agent reacted to came from; a search heads there.
    engine::Vector3 lastHeardNoisePos{0.0f};
    bool heardNoise = false;
    int layerMask = 0;

    // Links, found at wake-up when the template leaves them unset.
    engine::Ref<HealthScript> healthScript;
    engine::Ref<GunScript> gunScript;
    engine::Ref<TargetScript> targetScript;
    engine::Ref<RotateToAimGunScript> rotateToAimGunScript;
    engine::Ref<SoundScript> soundScript;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> animator;

    // The overhead bars: children "State Canvas" (with the shield bar "Shield" and the name text
    // "Name") and "Health Canvas" (with the bar "Value"), found at wake-up.
    engine::Ref<engine::GameObject> teamState;
    engine::Ref<engine::GameObject> hpState;
    engine::Ref<engine::Image> sliderHp;
    engine::Ref<engine::Image> sliderShield;
    engine::Ref<engine::Text> nameText;

    BaseScript();
    ~BaseScript() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    // False while a match controller in the scene is not in play.
    static bool MatchRunning();

    void StartEngage();
    void EndEngage();
    bool IsEnaging() const { return engaging; }
    void SetMyTarget(engine::Transform* target, engine::Transform* losTarget);
    void RemoveMyTarget();

    void SetBehaviour();
    void SetOverrideBehaviour(std::unique_ptr<CustomAIBehaviour> behaviour);
    void KillOverrideBehaviour();
    // Ends a behaviour: the interrupting one goes; the idle and combat ones are dropped for good.
    void EndBehaviour(CustomAIBehaviour* behaviour);
    void SetCombatBehaviour(std::unique_ptr<CustomAIBehaviour> behaviour);
    void SetIdleBehaviour(std::unique_ptr<CustomAIBehaviour> behaviour);
    CustomAIBehaviour* CurrentBehaviour() const { return currentBehaviour_; }
    CustomAIBehaviour* TacticalBehaviour() const { return tacticalBehaviour_.get(); }

    void SetProperSpeed();
    void SetAlertSpeed();
    void SetSprintSpeed();
    void SetSpeed(float speed);
    // Head-and-gun aiming on or off.
    void SetAiming(bool on);

    void HearSound(const glm::vec3& position);
    void ThrowGrenade(const engine::Prefab& grenade, const glm::vec3& targetPos, engine::Transform* spawn);
    void WarnOfGrenade(engine::Transform* grenade, float distance);
    void StaggerAgent();
    void CheckToSeeIfWeShouldDodge();
    void KillAI();

    bool HaveCover() const { return inCover; }
    glm::vec3 GetEyePos() const;
    // The point of the current target that is aimed and looked at.
    glm::vec3 TargetAimPoint() const;
    // A clear line from the eye to the current target's aim point.
    bool CanSeeTarget() const;
    const std::vector<int>& GetEnemyTeamIDs() const;
    // The fighter this agent is: its decimal name, or for an unnamed solo-match agent the first
    // identifier of its side (never the player's 0).
    int FighterId() const;

    // One decision step; the cycle routines call it.
    void RunCycle();
    void MoveAI(const glm::vec3& destination);

    static void Describe(engine::FieldList<BaseScript> fields);

private:
    OverheadBars bars_;
    std::unique_ptr<CustomAIBehaviour> MakeCombatBehaviour() const;
    std::unique_ptr<CustomAIBehaviour> MakeIdleBehaviour() const;
    void UpdateBars();
    void CheckDodgeTimer();
    float SquaredDistanceToTarget() const;
    engine::Routine AICycle();
    engine::Routine PerformanceAICycle();
    engine::Routine AttackInMelee();
    void StopMelee();

    std::unique_ptr<CustomAIBehaviour> idleBehaviour_;
    std::unique_ptr<CustomAIBehaviour> combatBehaviour_;
    std::unique_ptr<CustomAIBehaviour> tacticalBehaviour_;
    CustomAIBehaviour* currentBehaviour_ = nullptr;
    // Ended behaviours wait here until no call of theirs is on the stack.
    std::vector<std::unique_ptr<CustomAIBehaviour>> retired_;
    glm::vec3 lastDestination_{1e30f};
    bool hasDestination_ = false;
};

} // namespace game
