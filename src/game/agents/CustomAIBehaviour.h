#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class NavMeshAgent;
class Transform;
} // namespace engine

namespace game {

class BaseScript;
class CoverFinderScript;
class GunScript;
class RotateToAimGunScript;
class SoundScript;

// What a soldier agent's brain can be doing; the brain keeps the one it chose last.
enum class AIBehaviour {
    GoToMoveTarget = 0,
    Cover = 1,
    Search = 2,
    Dodging = 3,
    Patrolling = 4,
    Wander = 5,
    UseDynamicObject = 6,
    InvestigateSound = 7,
    Custom = 8,
    MoveToTransform = 9,
    RunFromGrenade = 10,
    Skirmish = 11,
    Parkour = 12,
    Stagger = 13,
    ThrowGrenade = 14,
};

// One thing a soldier agent does for a while. The brain asks it every decision cycle where it
// wants to go (targetVector) and lets it act every frame; an interrupting behaviour ends itself.
// Behaviours belong to their brain, which outlives them.
class CustomAIBehaviour {
public:
    enum class BehaviourLevel { None = 0, Idle = 1, Combat = 2 };

    CustomAIBehaviour(AIBehaviour kind, BehaviourLevel level) : behaveLevel(level), kind_(kind) {}
    virtual ~CustomAIBehaviour() = default;
    CustomAIBehaviour(const CustomAIBehaviour&) = delete;
    CustomAIBehaviour& operator=(const CustomAIBehaviour&) = delete;

    // Looks up the agent's parts; called by the brain before the first cycle.
    virtual void Initiate(BaseScript& brain);
    virtual void AICycle() {}
    virtual void EachFrame() {}
    virtual void OnEndBehaviour() {}
    // Ends this behaviour for good; the brain lets it go at its next step.
    void KillBehaviour();

    AIBehaviour kind() const { return kind_; }

    // The nearest point of the navigation mesh within `searchRadius` of `point`; the point itself
    // when there is none (navigation then gets as close as it can).
    static glm::vec3 Navigable(const glm::vec3& point, float searchRadius);

    BaseScript* baseScript = nullptr;
    engine::Ref<GunScript> gunScript;
    engine::Ref<SoundScript> soundScript;
    engine::Ref<RotateToAimGunScript> rotateToAimGunScript;
    engine::Ref<CoverFinderScript> coverFinderScript;
    engine::Ref<engine::Transform> myTransform;
    engine::Ref<engine::NavMeshAgent> navI;
    int layerMask = 0;
    engine::Vector3 targetVector{0.0f};
    BehaviourLevel behaveLevel;

private:
    AIBehaviour kind_;
};

} // namespace game
