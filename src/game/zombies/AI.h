#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/physics/RaycastHit.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class NavMeshAgent;
class ParticleSystem;
} // namespace engine

namespace game {

class CharacterDamage;
class FPSPlayer;
class FPSRigidBodyWalker;
class NPCAttack;
class WaypointGroup;

// The zombie brain: it gets onto the navigation mesh, may lie in wait, then patrols its route or
// stands watch while it looks and listens for a target, chases what it found over the mesh,
// turns to face it and attacks through its NPCAttack; after six seconds without sight it gives up.
//
// The zombie's position is its feet, so `eyeHeight` is measured from the floor. Players stand at
// the centre of their capsule; their aim point is a quarter of the capsule above it.
class AI : public engine::Behaviour {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    // Animator "AnimState" values.
    static constexpr int kIdleState = 0;
    static constexpr int kWalkState = 1;
    static constexpr int kRunState = 2;
    static constexpr int kAttackState = 3;

    static constexpr float kLoopInterval = 0.3f;
    static constexpr float kSightTimeout = 6.0f;
    static constexpr float kShotHeardFor = 2.0f;
    static constexpr float kBlindAfterSpawn = 1.0f;
    static constexpr float kGetUpTime = 2.0f;

    // Movement
    float runSpeed = 6.0f;
    float walkSpeed = 1.0f;
    float walkAnimSpeed = 1.0f;
    float runAnimSpeed = 1.0f;
    // Off the mesh this long after the agent is switched on, the zombie is put on the mesh's
    // nearest point (searched within navMeshSnapDistance) instead of waiting for ever.
    float navMeshWaitTime = 3.0f;
    float navMeshSnapDistance = 30.0f;

    // Senses and attack
    int factionNum = 1;
    float attackRange = 30.0f;
    float listenRange = 30.0f;
    float shootRange = 15.0f;
    float shootAngle = 3.0f;
    float shotDuration = 0.0f;
    float delayShootTime = 0.35f;
    float eyeHeight = 0.4f;
    float sneakRangeMod = 0.4f;
    // What sight and the attack ray see: geometry, props, the player's hit volume and enemies.
    int searchMask = (1 << 0) | (1 << 1) | (1 << 9) | (1 << 11) | (1 << 13) | (1 << 20);
    bool ignoreFriendlyFire = false;
    // Exploding zombies blow up a moment after their death instead of falling.
    bool needBlast = false;

    // Start and routine behaviour
    bool lieSpawn = false;
    float lieDistance = 15.0f;
    bool huntPlayer = false;
    bool standWatch = false;
    bool walkOnPatrol = true;
    engine::Ref<WaypointGroup> waypointGroup;
    // Counted from 1, as content and the solo controller name it.
    int firstWaypoint = 1;
    float pickNextDestDist = 2.5f;

    // Voices and footsteps
    std::vector<Clip> tauntSnds;
    float tauntDelay = 2.0f;
    float tauntChance = 0.5f;
    float tauntVol = 0.7f;
    std::vector<Clip> alertSnds;
    float alertVol = 0.7f;
    float vocalVol = 0.7f;
    std::vector<Clip> footSteps;
    float footStepVol = 0.5f;
    float walkStepTime = 1.0f;
    float runStepTime = 1.0f;

    // Played with the attack triggers "Attack" and "Attack1"; moved to their positions when set.
    engine::Ref<engine::ParticleSystem> AttackEffect;
    engine::Ref<engine::Transform> AttackEffectPos;
    engine::Ref<engine::ParticleSystem> AttackEffect2;
    engine::Ref<engine::Transform> AttackEffectPos2;

    // State
    engine::Ref<engine::Transform> target;
    engine::Ref<AI> TargetAIComponent;
    bool targetVisible = false;
    float lastVisibleTime = 0.0f;
    engine::Vector3 lastVisibleTargetPosition{0.0f};
    float targetEyeHeight = 0.0f;
    float attackTime = 0.0f;
    bool attackFinished = true;
    float timeout = 0.0f;
    bool heardPlayer = false;
    bool heardTarget = false;
    bool damaged = false;
    bool playerAttacked = false;
    float attackedTime = 0.0f;
    // Until the start routine is through, the zombie neither sees nor hears.
    float spawnTime = -1.0f;
    float attackRangeAmt = 30.0f;
    bool alertTaunt = false;
    float lastTauntTime = -100.0f;
    int currentWaypoint = 0;

    // Links
    engine::Ref<CharacterDamage> CharacterDamageComponent;
    engine::Ref<NPCAttack> NPCAttackComponent;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::AudioSource> vocalFx;
    engine::Ref<engine::AudioSource> footstepsFx;
    engine::Ref<engine::GameObject> playerObj;
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    engine::Ref<FPSRigidBodyWalker> FPSWalker;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Looks and listens: true while the target is in sight. May take the player as target when
    // a shot is heard, or always when hunting; drops a target that went out of range.
    bool CanSeeTarget();
    // Chases and attacks the target every 0.3 s until it is out of sight for six seconds.
    engine::Routine AttackTarget();
    engine::Routine Shoot();
    // Heads for the place where the target was last seen or heard.
    void SearchTarget(const glm::vec3& position);
    void TravelToPoint(const glm::vec3& position);
    // Turns towards the position for turnTimer seconds; rotationSpeed is the share of the
    // remaining turn taken per second.
    engine::Routine RotateTowards(glm::vec3 position, float rotationSpeed, float turnTimer, bool attacking);
    void SetSpeed(float speed);
    // The waypoint after curWaypointNumber on the route, back to the first after the last.
    int PickNextWaypoint(engine::Transform* currentWaypoint, int curWaypointNumber) const;
    void GoToPosition(const glm::vec3& position, bool runToPos);
    void ChangeFaction(int factionChange);

    // The nearest hit along the ray that is not part of this zombie and not a trigger, except
    // the player's hit volume, which is one.
    bool FirstHitPastSelf(const glm::vec3& origin, const glm::vec3& direction, float distance,
                          engine::RaycastHit& hit) const;
    // The zombie's angle off facing its target on the ground plane, in degrees.
    float FacingAngleTo(const glm::vec3& position) const;
    bool TargetIsPlayer() const;
    // The player counts as a target while alive.
    bool PlayerAlive() const;
    // A quarter of the player's capsule height.
    float PlayerEyeHeight() const;
    // The search distance scaled by the player's stance: crouching and prone players are noticed
    // only closer.
    float PlayerNoticeDistance(float distance) const;
    glm::vec3 EyePosition() const;

    // Sound on or off; subscribed to "ON_VOLUME_CHANGED" while enabled.
    void AudioSourcesMusicChanged();

    static void Describe(engine::FieldList<AI> fields);

private:
    void FindPlayer();
    bool ShotHeard() const;
    void TakePlayerAsTarget();
    void PlayVoice(const std::vector<Clip>& clips, float volume, float pitch);
    void PlayTauntOrAlert();
    void GiveUp();
    engine::Routine SpawnNPC();
    engine::Routine WaitForNavMesh();
    engine::Routine LieInWait();
    engine::Routine Patrol();
    engine::Routine Footsteps();

    bool subscribed_ = false;
};

} // namespace game
