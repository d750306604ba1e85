/*
 * Drives a zombie through named routines: it spawns, patrols or stands, and fights once it sees,
 * hears or is hurt by something. Patrol and AttackTarget hand over to each other, the one starting
 * the other and then ending, so a single one of them steers the agent. Both rest on CanSeeTarget,
 * which picks and drops targets as well as testing sight, and on the shared target,
 * lastVisibleTargetPosition and timeout. Shoot plays the attack and calls NPCAttack, which takes
 * its aim from the same fields.
 */
#include "game/zombies/AI.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClipCodec.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/archive/ArchiveData.h"
#include "game/effects/TransformUpdates.h"
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/WaypointGroup.h"
#include "game/events/EventDispatcher.h"
#include "game/events/EventManager.h"
#include "game/events/EventStringEnum.h"
#include "game/match/GameControllerNormalMode.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/weapons/WeaponBehavior.h"
#include "game/zombies/NPCAttack.h"
#include "game/zombies/NPCRegistry.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr int kPlayerHitLayer = 11;
constexpr float kAgentAcceleration = 60.0f;
constexpr float kAttackTurnSpeed = 20.0f;
constexpr float kAttackTurnTime = 2.0f;
constexpr float kVoiceMaxDistance = 15.0f;
constexpr float kFootstepMaxDistance = 10.0f;
constexpr float kMovingSpeed = 0.1f;

glm::vec3 Flat(const glm::vec3& v) { return glm::vec3(v.x, 0.0f, v.z); }

void MakeSpatial(engine::AudioSource& source, float maxDistance)
{
    source.playOnAwake = false;
    source.spatialBlend = 1.0f;
    source.minDistance = 1.0f;
    source.maxDistance = maxDistance;
    source.dopplerLevel = 0.0f;
}

bool MatchFailed()
{
    const GameControllerNormalMode* solo = GameControllerNormalMode::instance;
    return solo && solo->curStatu == GameStatu::FAILD;
}

} // namespace

// Fills the references that are still empty, so ones set beforehand are kept. An empty footstepsFx
// gets a new source of its own: PlayVoice changes the pitch of vocalFx, and a shared source would
// carry that pitch into the steps.
void AI::Awake()
{
    if (!CharacterDamageComponent) CharacterDamageComponent = GetComponent<CharacterDamage>();
    if (!NPCAttackComponent) NPCAttackComponent = GetComponentInChildren<NPCAttack>();
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
    if (!animator) animator = GetComponentInChildren<engine::Animator>();
    if (!vocalFx) vocalFx = GetComponent<engine::AudioSource>();
    if (!vocalFx) vocalFx = gameObject().AddComponent<engine::AudioSource>();
    if (!footstepsFx) footstepsFx = gameObject().AddComponent<engine::AudioSource>();
    MakeSpatial(*vocalFx, kVoiceMaxDistance);
    MakeSpatial(*footstepsFx, kFootstepMaxDistance);
    // The start routine switches the agent on once the zombie has been placed and given its route.
    if (agent) agent->SetEnabled(false);
}

void AI::OnEnable()
{
    if (NPCRegistry* registry = NPCRegistry::Find()) registry->Register(this);
    FindPlayer();
    EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(EventStringEnum::OnVolumeChanged, this,
                                                                              &AI::AudioSourcesMusicChanged);
    subscribed_ = true;
    // The event reports later changes; this call gives both sources their volume for the present
    // setting.
    AudioSourcesMusicChanged();
    if (animator) animator->SetInteger("AnimState", kIdleState);
    attackRangeAmt = attackRange;
    StartRoutine("SpawnNPC", SpawnNPC());
}

void AI::OnDisable()
{
    // A brain that is switched off stops thinking; switched on again it starts over.
    StopAllRoutines();
    if (!subscribed_) return;
    EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(EventStringEnum::OnVolumeChanged, this,
                                                                                 &AI::AudioSourcesMusicChanged);
    subscribed_ = false;
}

void AI::AudioSourcesMusicChanged()
{
    const float volume = ArchiveData::GetInstance().GetSoundIsOn() ? vocalVol : 0.0f;
    for (engine::AudioSource* source : {vocalFx.get(), footstepsFx.get()})
        if (source) source->volume = volume;
}

// Looks for the player from the main camera upwards, then through the scene, and last by tag if no
// object is known yet. With no FPSPlayer found, a playerObj from earlier is kept but
// FPSPlayerComponent becomes null; PlayerAlive then goes by the active state alone.
void AI::FindPlayer()
{
    FPSPlayer* player = nullptr;
    if (engine::Camera* camera = engine::Camera::main()) player = camera->GetComponentInParent<FPSPlayer>();
    if (!player) player = engine::GameObject::FindObjectOfType<FPSPlayer>();
    if (player)
        playerObj = &player->gameObject();
    else if (!playerObj)
        playerObj = engine::GameObject::FindWithTag("Player");
    FPSPlayerComponent = player;
    FPSWalker = playerObj ? playerObj->GetComponent<FPSRigidBodyWalker>() : nullptr;
}

// The order matters: the agent is enabled before the wait for the mesh, since its isOnNavMesh is
// what that wait polls, and spawnTime is set after lying in wait, so the blind time in
// CanSeeTarget counts from getting up.
engine::Routine AI::SpawnNPC()
{
    co_await engine::Wait(0.1f);
    if (agent) {
        agent->speed = runSpeed;
        agent->acceleration = kAgentAcceleration;
        agent->SetEnabled(true);
    }
    co_await WaitForNavMesh();
    co_await engine::Until([] { return !MatchFailed(); });
    if (!playerObj) FindPlayer();
    if (lieSpawn) co_await LieInWait();
    spawnTime = engine::Time::time();
    StartRoutine("Footsteps", Footsteps());

    // A hunter skips the patrol. CanSeeTarget still returns false during the blind time, but the
    // hunter branch in AttackTarget keeps it running towards the player meanwhile. PlayerAlive
    // also guarantees that playerObj is set for the lines below.
    if (huntPlayer && factionNum != 1 && PlayerAlive()) {
        TakePlayerAsTarget();
        lastVisibleTargetPosition = glm::vec3(playerObj->transform().position()) + glm::vec3(0.0f, targetEyeHeight, 0.0f);
        timeout = engine::Time::time() + kSightTimeout;
        StartRoutine("AttackTarget", AttackTarget());
        GoToPosition(playerObj->transform().position(), true);
        co_return;
    }
    StartRoutine("Patrol", Patrol());
}

// Polls the mesh once per frame. With navMeshWaitTime at 3, nothing is done for three seconds;
// after that each frame tries to warp to the nearest point within navMeshSnapDistance. There is no
// final time limit, so a zombie without a mesh in reach stays here, while one without an agent
// passes straight through.
engine::Routine AI::WaitForNavMesh()
{
    if (!agent) co_return;
    const float since = engine::Time::time();
    bool reported = false;
    while (!agent->isOnNavMesh()) {
        // A zombie dropped off the mesh (in the air, inside a wall) would otherwise wait for ever.
        if (engine::Time::time() - since >= navMeshWaitTime) {
            engine::NavMeshHit nearest;
            if (engine::NavMesh::SamplePosition(transform().position(), nearest, navMeshSnapDistance,
                                                engine::NavMesh::AllAreas))
                agent->Warp(nearest.position);
            else if (!reported)
                engine::Log::Error("AI on '{}': no navigation mesh within {} m, the zombie waits", name(),
                                   navMeshSnapDistance);
            // Set after the first attempt, so a failing search, which repeats each frame, does not
            // fill the log.
            reported = true;
        }
        if (agent->isOnNavMesh()) break;
        co_await engine::NextFrame();
    }
}

engine::Routine AI::LieInWait()
{
    if (animator) animator->SetBool("LieMode", true);
    // A hit wakes it as well: lying still under fire would look like a corpse that takes damage.
    co_await engine::Until([this] {
        return damaged || (PlayerAlive() && glm::distance(glm::vec3(transform().position()),
                                                          glm::vec3(playerObj->transform().position())) <= lieDistance);
    });
    if (animator) {
        animator->SetBool("LieMode", false);
        animator->SetTrigger("LieUp");
    }
    co_await engine::Wait(kGetUpTime);
}

// Walks the route or stands still, and looks for a reason to fight once per kLoopInterval. Whether
// it walks is settled when the routine starts; a route that empties later leaves the loop watching
// for targets.
engine::Routine AI::Patrol()
{
    const bool walking = walkOnPatrol && !standWatch && waypointGroup && waypointGroup->transform().childCount() > 0;
    if (walking) {
        const std::vector<engine::Transform*> route = waypointGroup->wayPoints();
        // firstWaypoint counts from 1. On a route of 4, a value of 1 gives index 0, 9 is held to
        // index 3, and 0 or less gives index 0.
        currentWaypoint = std::clamp(firstWaypoint - 1, 0, static_cast<int>(route.size()) - 1);
        GoToPosition(route[currentWaypoint]->position(), false);
    } else {
        SetSpeed(0.0f);
    }
    while (true) {
        // The route is read again each time: its waypoints may change or go while it is walked.
        const std::vector<engine::Transform*> route =
            walking && waypointGroup ? waypointGroup->wayPoints() : std::vector<engine::Transform*>{};
        if (!route.empty()) {
            currentWaypoint = std::min(currentWaypoint, static_cast<int>(route.size()) - 1);
            const glm::vec3 goal = route[currentWaypoint]->position();
            if (glm::length(Flat(goal - glm::vec3(transform().position()))) <= pickNextDestDist) {
                currentWaypoint = PickNextWaypoint(route[currentWaypoint], currentWaypoint);
                GoToPosition(route[currentWaypoint]->position(), false);
            }
        }
        // A target out of sight may give way to a closer one; whoever hurt it may not.
        if (!target || (!targetVisible && !damaged))
            if (NPCRegistry* registry = NPCRegistry::Find())
                registry->FindClosestTarget(&gameObject(), this, transform().position(), attackRange, factionNum);
        // Called without a target too, since it can take the player as one after a shot or for a
        // hunter. It can also drop the target, so provoked below has to be worked out afterwards.
        const bool seen = CanSeeTarget();
        // Whoever hurt it is hunted down even when out of sight: the zombie knows where the hit came from.
        const bool provoked = damaged && target;
        // Renewing the position and the timeout keeps AttackTarget from giving up in its first
        // pass, as it could with an old timeout and nothing in sight.
        if (provoked && !seen) {
            lastVisibleTargetPosition = glm::vec3(target->position()) + glm::vec3(0.0f, targetEyeHeight, 0.0f);
            timeout = engine::Time::time() + kSightTimeout;
        }
        if (seen || heardPlayer || provoked) {
            StartRoutine("AttackTarget", AttackTarget());
            co_return;
        }
        co_await engine::Wait(kLoopInterval);
    }
}

// Goes round the route: with 4 waypoints, 2 leads to 3 and 3 leads back to 0. The test for no
// waypoints keeps the remainder from dividing by zero.
int AI::PickNextWaypoint(engine::Transform*, int curWaypointNumber) const
{
    const int count = waypointGroup ? waypointGroup->transform().childCount() : 0;
    if (count <= 0) return 0;
    return (curWaypointNumber + 1) % count;
}

// Health below 1 counts as dead, so 0.5 is already too little. A true result implies that
// playerObj is set, which callers rely on when they read its transform.
bool AI::PlayerAlive() const
{
    if (!playerObj || !playerObj->activeInHierarchy()) return false;
    return !FPSPlayerComponent || FPSPlayerComponent->hitPoints >= 1.0f;
}

bool AI::TargetIsPlayer() const { return target && playerObj && target.get() == &playerObj->transform(); }

float AI::PlayerEyeHeight() const
{
    const auto* capsule = playerObj ? playerObj->GetComponent<engine::CapsuleCollider>() : nullptr;
    return capsule ? capsule->height() * 0.25f : 0.0f;
}

float AI::PlayerNoticeDistance(float distance) const
{
    const FPSRigidBodyWalker* walker = FPSWalker.get();
    if (!walker) return distance;
    if (walker->prone) return distance * sneakRangeMod * 0.75f;
    if (walker->crouched) return distance * sneakRangeMod;
    return distance;
}

glm::vec3 AI::EyePosition() const { return glm::vec3(transform().position()) + glm::vec3(0.0f, eyeHeight, 0.0f); }

void AI::TakePlayerAsTarget()
{
    target = &playerObj->transform();
    TargetAIComponent = nullptr;
    targetEyeHeight = PlayerEyeHeight();
}

bool AI::ShotHeard() const
{
    const FPSPlayer* player = FPSPlayerComponent.get();
    const WeaponBehavior* weapon = player ? player->WeaponBehaviorComponent.get() : nullptr;
    // A weapon that never fired keeps a start time below zero.
    if (!weapon || weapon->silentShots || weapon->shootStartTime < 0.0f) return false;
    return engine::Time::time() - weapon->shootStartTime < kShotHeardFor;
}

// Does more than test sight: it may switch to the player, renew the timeout or clear the target,
// so callers must read target again afterwards. In order, it reacts to a shot, turns a hunter back
// to the player, drops a target that is gone or too far away, and casts a ray for the rest.
bool AI::CanSeeTarget()
{
    const float now = engine::Time::time();
    if (spawnTime < 0.0f || now - spawnTime < kBlindAfterSpawn) return false;

    // The player's friends never take the player for a target.
    const bool mayTargetPlayer = factionNum != 1 && PlayerAlive();
    // A shot tells where the player is, also to a zombie that already has the player in mind.
    if (mayTargetPlayer && !huntPlayer && ShotHeard() &&
        glm::distance(glm::vec3(transform().position()), glm::vec3(playerObj->transform().position())) <= listenRange) {
        TakePlayerAsTarget();
        heardPlayer = true;
        // heardTarget lifts the range limit further down, and heardPlayer makes Patrol start the
        // attack even if the ray is blocked. GiveUp clears both.
        heardTarget = true;
        lastVisibleTargetPosition = glm::vec3(playerObj->transform().position()) + glm::vec3(0.0f, targetEyeHeight, 0.0f);
        timeout = now + kSightTimeout;
    }
    if (mayTargetPlayer && huntPlayer && !TargetIsPlayer()) TakePlayerAsTarget();

    // The player is judged by PlayerAlive and another zombie by whether its AI is enabled, so
    // switching off a brain is enough to make others let go of it.
    const bool targetGone = !target || (TargetIsPlayer() && !PlayerAlive()) ||
                            (!TargetIsPlayer() && (!TargetAIComponent || !TargetAIComponent->enabled()));
    if (targetGone) {
        target = nullptr;
        TargetAIComponent = nullptr;
        targetVisible = false;
        return false;
    }

    const glm::vec3 eye = EyePosition();
    const glm::vec3 aimPoint = glm::vec3(target->position()) + glm::vec3(0.0f, targetEyeHeight, 0.0f);
    const float distance = glm::distance(eye, aimPoint);
    // Provoked, hearing or hunting zombies know where their target is and keep it at any range.
    if (distance > attackRangeAmt && !huntPlayer && !damaged && !heardTarget) {
        target = nullptr;
        TargetAIComponent = nullptr;
        targetVisible = false;
        return false;
    }
    engine::RaycastHit hit;
    // A near-zero distance counts as seen and avoids dividing by it. An empty ray means nothing is
    // in the way; hit is read last because it is filled in only when something was struck.
    targetVisible = distance < 1e-4f || !FirstHitPastSelf(eye, (aimPoint - eye) / distance, distance, hit) ||
                    hit.transform->IsChildOf(*target);
    if (targetVisible) {
        lastVisibleTargetPosition = aimPoint;
        lastVisibleTime = now;
    }
    return targetVisible;
}

// Sight and shots both use this, so what blocks one blocks the other. Colliders under the zombie's
// own transform are skipped, as the ray starts at its eyes and could strike its own body. hit is
// written only when the result is true.
bool AI::FirstHitPastSelf(const glm::vec3& origin, const glm::vec3& direction, float distance,
                          engine::RaycastHit& hit) const
{
    // The player's hit volume is a trigger; other triggers (pickups, ladders) stop no sight or shot.
    const std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(
        origin, direction, distance, searchMask, engine::QueryTriggerInteraction::Collide);
    for (const engine::RaycastHit& candidate : hits) {
        if (candidate.transform->IsChildOf(transform())) continue;
        if (candidate.collider->isTrigger() && candidate.gameObject->layer() != kPlayerHitLayer) continue;
        hit = candidate;
        return true;
    }
    return false;
}

float AI::FacingAngleTo(const glm::vec3& position) const
{
    const glm::vec3 toTarget = Flat(position - glm::vec3(transform().position()));
    const glm::vec3 facing = Flat(transform().forward());
    if (glm::length(toTarget) < 1e-4f || glm::length(facing) < 1e-4f) return 0.0f;
    return engine::Vector3::Angle(facing, toTarget);
}

// Each pass chases, attacks, searches or gives up. A target in sight is approached to within
// shootRange, measured on the ground, and attacked there. When CanSeeTarget has cleared the
// target, none of the branches applies; the next pass asks the registry for another and gives up
// if there is none.
engine::Routine AI::AttackTarget()
{
    while (true) {
        if (!target)
            if (NPCRegistry* registry = NPCRegistry::Find())
                registry->FindClosestTarget(&gameObject(), this, transform().position(), attackRange, factionNum);
        if (!target) {
            GiveUp();
            co_return;
        }
        PlayTauntOrAlert();
        const float now = engine::Time::time();
        if (CanSeeTarget()) {
            timeout = now + kSightTimeout;
            const glm::vec3 targetPos = target->position();
            if (glm::length(Flat(targetPos - glm::vec3(transform().position()))) > shootRange) {
                GoToPosition(targetPos, true);
            } else {
                SetSpeed(0.0f);
                if (agent && agent->isOnNavMesh()) agent->SetIsStopped(true);
                StopRoutine("RotateTowards");
                StartRoutine("RotateTowards",
                             RotateTowards(lastVisibleTargetPosition, kAttackTurnSpeed, kAttackTurnTime, true));
                // attackFinished stays false until Shoot has run through its pauses, which keeps
                // later passes from starting a second attack over the first.
                if (FacingAngleTo(lastVisibleTargetPosition) < shootAngle && attackFinished)
                    StartRoutine("Shoot", Shoot());
            }
        } else if (target && huntPlayer && TargetIsPlayer()) {
            // A hunter always knows where the player is.
            timeout = now + kSightTimeout;
            GoToPosition(target->position(), true);
        } else if (target && now < timeout) {
            // Runs to the last place it knew the target to be. Each sighting moves timeout ahead,
            // so the search lasts kSightTimeout seconds from the last one.
            SearchTarget(lastVisibleTargetPosition);
        } else if (target) {
            GiveUp();
            co_return;
        }
        co_await engine::Wait(kLoopInterval);
    }
}

// Clears what drew the zombie into the fight before Patrol starts. If heardPlayer stayed set,
// Patrol would return to AttackTarget in its first pass, and with damaged or heardTarget still set
// CanSeeTarget would ignore the range limit.
void AI::GiveUp()
{
    SetSpeed(0.0f);
    StopRoutine("RotateTowards");
    target = nullptr;
    TargetAIComponent = nullptr;
    targetVisible = false;
    alertTaunt = false;
    heardPlayer = false;
    heardTarget = false;
    damaged = false;
    StartRoutine("Patrol", Patrol());
}

// A failed roll leaves lastTauntTime alone, so the next attack pass tries again; with tauntChance
// at 0.25, about one pass in four succeeds once tauntDelay is over. The first sound of a fight is
// an alert, the later ones are taunts.
void AI::PlayTauntOrAlert()
{
    const float now = engine::Time::time();
    if (now - lastTauntTime < tauntDelay || engine::Random::value() >= tauntChance) return;
    lastTauntTime = now;
    if (alertTaunt) {
        PlayVoice(tauntSnds, tauntVol, engine::Random::Range(0.94f, 1.0f));
    } else {
        PlayVoice(alertSnds, alertVol, 1.0f);
        alertTaunt = true;
    }
}

void AI::PlayVoice(const std::vector<Clip>& clips, float volume, float pitch)
{
    if (clips.empty() || !vocalFx) return;
    const Clip& clip = clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
    if (!clip) return;
    vocalFx->pitch = pitch;
    vocalFx->PlayOneShot(clip, volume);
}

// With delayShootTime at 0.5 and shotDuration at 1.0, the blow falls after 0.5 s and the next
// attack may start 2.0 to 2.75 s after this one, since the delay is counted again in the second
// pause.
engine::Routine AI::Shoot()
{
    attackFinished = false;
    SetSpeed(0.0f);
    if (agent && agent->isOnNavMesh()) agent->SetIsStopped(true);
    const bool second = engine::Random::value() < 0.5f;
    if (animator) {
        animator->SetInteger("AnimState", kAttackState);
        animator->SetTrigger(second ? "Attack1" : "Attack");
    }
    co_await engine::Wait(delayShootTime);
    if (animator) animator->SetInteger("AnimState", kIdleState);
    engine::ParticleSystem* effect = second ? AttackEffect2.get() : AttackEffect.get();
    engine::Transform* effectPos = second ? AttackEffectPos2.get() : AttackEffectPos.get();
    if (effect) {
        if (effectPos) effect->transform().SetPositionAndRotation(effectPos->position(), effectPos->rotation());
        effect->Play();
    }
    if (NPCAttackComponent) NPCAttackComponent->Fire();
    attackTime = engine::Time::time();
    co_await engine::Wait(delayShootTime + engine::Random::Range(shotDuration, shotDuration + 0.75f));
    attackFinished = true;
}

// position is passed by value because the routine lives on after the call, and it keeps turning to
// that fixed point. Each frame closes a share of the remaining angle: at 0.02 s and speed 20 it is
// 0.4; a 0.1 s frame would give 2 and is capped at 1, so the turn does not overshoot.
engine::Routine AI::RotateTowards(glm::vec3 position, float rotationSpeed, float turnTimer, bool)
{
    const float until = engine::Time::time() + turnTimer;
    while (engine::Time::time() < until) {
        const glm::vec3 toTarget = Flat(position - glm::vec3(transform().position()));
        if (glm::length(toTarget) > 1e-4f) {
            const engine::Quaternion facing = engine::Quaternion::LookRotation(toTarget);
            const float share = std::min(engine::Time::deltaTime() * rotationSpeed, 1.0f);
            SetRotationIfChanged(transform(), engine::Quaternion::Slerp(transform().rotation(), facing, share));
        }
        co_await engine::NextFrame();
    }
}

void AI::SearchTarget(const glm::vec3& position) { GoToPosition(position, true); }

void AI::GoToPosition(const glm::vec3& position, bool runToPos)
{
    SetSpeed(runToPos ? runSpeed : walkSpeed);
    TravelToPoint(position);
}

// Ends a running turn first, since RotateTowards would go on setting the rotation while the zombie
// walks. Clearing the stop is needed because AttackTarget and Shoot leave the agent stopped. Off
// the mesh the call does nothing.
void AI::TravelToPoint(const glm::vec3& position)
{
    if (!agent || !agent->isOnNavMesh()) return;
    StopRoutine("RotateTowards");
    agent->SetIsStopped(false);
    agent->SetDestination(position);
}

// Sets the agent's pace and the matching animation together. With walkSpeed 1 and runSpeed 4, 0
// gives idle, 1 walking and 4 running; a runSpeed not above walkSpeed would show the walk.
void AI::SetSpeed(float speed)
{
    if (agent) agent->speed = speed;
    if (!animator) return;
    if (speed <= 0.0f) {
        animator->SetInteger("AnimState", kIdleState);
    } else if (speed <= walkSpeed) {
        animator->SetInteger("AnimState", kWalkState);
        animator->speed = walkAnimSpeed;
    } else {
        animator->SetInteger("AnimState", kRunState);
        animator->speed = runAnimSpeed;
    }
}

void AI::ChangeFaction(int factionChange)
{
    factionNum = factionChange;
    target = nullptr;
    TargetAIComponent = nullptr;
}

// The agent's real velocity decides whether a step sounds, its set speed how soon the next
// follows. The lower limit of 0.1 s keeps a step time of 0 from playing a clip every frame.
engine::Routine AI::Footsteps()
{
    while (true) {
        const bool moving = agent && agent->isOnNavMesh() && agent->velocity().magnitude() > kMovingSpeed;
        const bool running = agent && agent->speed > walkSpeed;
        if (moving && footstepsFx && !footSteps.empty()) {
            const Clip& step =
                footSteps[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(footSteps.size())))];
            if (step) footstepsFx->PlayOneShot(step, footStepVol);
        }
        co_await engine::Wait(std::max(running ? runStepTime : walkStepTime, 0.1f));
    }
}

// Lists the tunable values and the references; Awake tries to fill the last six where they are
// empty. Working state such as target, timeout or damaged is left out.
void AI::Describe(engine::FieldList<AI> fields)
{
    fields.Field("runSpeed", &AI::runSpeed)
        .Field("walkSpeed", &AI::walkSpeed)
        .Field("walkAnimSpeed", &AI::walkAnimSpeed)
        .Field("runAnimSpeed", &AI::runAnimSpeed)
        .Field("navMeshWaitTime", &AI::navMeshWaitTime)
        .Field("navMeshSnapDistance", &AI::navMeshSnapDistance)
        .Field("factionNum", &AI::factionNum)
        .Field("attackRange", &AI::attackRange)
        .Field("listenRange", &AI::listenRange)
        .Field("shootRange", &AI::shootRange)
        .Field("shootAngle", &AI::shootAngle)
        .Field("shotDuration", &AI::shotDuration)
        .Field("delayShootTime", &AI::delayShootTime)
        .Field("eyeHeight", &AI::eyeHeight)
        .Field("sneakRangeMod", &AI::sneakRangeMod)
        .Field("searchMask", &AI::searchMask)
        .Field("ignoreFriendlyFire", &AI::ignoreFriendlyFire)
        .Field("needBlast", &AI::needBlast)
        .Field("lieSpawn", &AI::lieSpawn)
        .Field("lieDistance", &AI::lieDistance)
        .Field("huntPlayer", &AI::huntPlayer)
        .Field("standWatch", &AI::standWatch)
        .Field("walkOnPatrol", &AI::walkOnPatrol)
        .Field("waypointGroup", &AI::waypointGroup)
        .Field("firstWaypoint", &AI::firstWaypoint)
        .Field("pickNextDestDist", &AI::pickNextDestDist)
        .Field("tauntSnds", &AI::tauntSnds)
        .Field("tauntDelay", &AI::tauntDelay)
        .Field("tauntChance", &AI::tauntChance)
        .Field("tauntVol", &AI::tauntVol)
        .Field("alertSnds", &AI::alertSnds)
        .Field("alertVol", &AI::alertVol)
        .Field("vocalVol", &AI::vocalVol)
        .Field("footSteps", &AI::footSteps)
        .Field("footStepVol", &AI::footStepVol)
        .Field("walkStepTime", &AI::walkStepTime)
        .Field("runStepTime", &AI::runStepTime)
        .Field("AttackEffect", &AI::AttackEffect)
        .Field("AttackEffectPos", &AI::AttackEffectPos)
        .Field("AttackEffect2", &AI::AttackEffect2)
        .Field("AttackEffectPos2", &AI::AttackEffectPos2)
        .Field("CharacterDamageComponent", &AI::CharacterDamageComponent)
        .Field("NPCAttackComponent", &AI::NPCAttackComponent)
        .Field("agent", &AI::agent)
        .Field("animator", &AI::animator)
        .Field("vocalFx", &AI::vocalFx)
        .Field("footstepsFx", &AI::footstepsFx);
}

} // namespace game
