/*
 * Runs one agent by letting behaviour objects decide and carrying out what they choose. One
 * behaviour at most is current: an override such as a dodge or stagger comes first, then the
 * combat behaviour while `engaging`, otherwise the idle one. A timed routine asks it for a
 * `targetVector` and turns that into movement, sprinting and melee, while LateUpdate runs its
 * per-frame part and picks a successor when there is none. Replaced behaviours wait in `retired_`
 * until the next LateUpdate, so one can end itself from inside its own call. KillAI ends them,
 * stops the routines and disables the component.
 */
#include "game/agents/BaseScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/agents/ChargeTarget.h"
#include "game/agents/Cover.h"
#include "game/agents/Dodge.h"
#include "game/agents/GunScript.h"
#include "game/agents/MoveToTransform.h"
#include "game/agents/Patrol.h"
#include "game/agents/RotateToAimGunScript.h"
#include "game/agents/RunAwayFromGrenade.h"
#include "game/agents/Search.h"
#include "game/agents/Skirmish.h"
#include "game/agents/SoundScript.h"
#include "game/agents/Stagger.h"
#include "game/agents/ThrowGrenade.h"
#include "game/agents/Wander.h"
#include "game/enemies/ControllerScript.h"
#include "game/enemies/HealthScript.h"
#include "game/enemies/TargetScript.h"
#include "game/match/GameConfig.h"
#include "game/match/GameController.h"
#include "game/match/GameControllerNormalMode.h"
#include "game/enemies/OverheadBars.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <initializer_list>
#include <limits>

namespace engine {
// Gives AIType the text forms for the `myAIType` field listed in Describe. It stands in namespace
// engine because a specialization has to be declared in a namespace enclosing its primary
// template.
template <>
struct EnumNames<game::BaseScript::AIType> {
    static constexpr std::array names{"Berserker", "Tactical", "Custom", "Skirmish"};
};
} // namespace engine

namespace game {

namespace {

// Compared with a squared distance, so it stands for a move of about 0.00001 units.
constexpr float kMinDestinationChange = 1e-10f;

// A path that is not found gives null, which Awake stores as it is; later uses of these references
// test for it.
engine::GameObject* Child(engine::Transform& parent, std::string_view path)
{
    engine::Transform* found = parent.Find(path);
    return found ? &found->gameObject() : nullptr;
}

template <class T>
T* ChildComponent(engine::Transform& parent, std::string_view path)
{
    engine::Transform* found = parent.Find(path);
    return found ? found->GetComponent<T>() : nullptr;
}

// Content cannot name an image's kind (its "type" key names the component), so bars become fills here.
engine::Image* AsFill(engine::Image* image)
{
    // Null passes through, so Awake can wrap a lookup that may fail.
    if (image) image->type = engine::Image::Type::Filled;
    return image;
}

float Fill(float value, float full)
{
    // Gives a share between 0 and 1: 25 of 100 is 0.25, and 150 of 100 is cut to 1. A `full` of
    // zero or less gives an empty bar and avoids the division.
    return full > 0.0f ? std::clamp(value / full, 0.0f, 1.0f) : 0.0f;
}

float SquaredDistance(const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

} // namespace

// Defined here, where the behaviour types are complete, as destroying the unique_ptr members
// requires.
BaseScript::BaseScript() = default;
BaseScript::~BaseScript() = default;

// Either controller can veto by being in a state other than INGAME. A scene with neither counts as
// running, so agents work there too.
bool BaseScript::MatchRunning()
{
    if (const GameController* battle = GameController::instance; battle && battle->curStatu != GameStatu::INGAME)
        return false;
    if (const GameControllerNormalMode* solo = GameControllerNormalMode::instance;
        solo && solo->curStatu != GameStatu::INGAME)
        return false;
    return true;
}

void BaseScript::Awake()
{
    // Lookups fill just the references that are still empty, so one set beforehand is kept.
    if (!healthScript) healthScript = GetComponent<HealthScript>();
    if (!gunScript) gunScript = GetComponent<GunScript>();
    if (!targetScript) targetScript = GetComponent<TargetScript>();
    if (!rotateToAimGunScript) rotateToAimGunScript = GetComponent<RotateToAimGunScript>();
    if (!soundScript) soundScript = GetComponent<SoundScript>();
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
    if (!animator) animator = GetComponentInChildren<engine::Animator>();
    if (!teamState) teamState = Child(transform(), "State Canvas");
    if (!hpState) hpState = Child(transform(), "Health Canvas");
    if (!sliderHp) sliderHp = AsFill(ChildComponent<engine::Image>(transform(), "Health Canvas/Value"));
    if (!sliderShield) sliderShield = AsFill(ChildComponent<engine::Image>(transform(), "State Canvas/Shield"));
    if (!nameText) nameText = ChildComponent<engine::Text>(transform(), "State Canvas/Name");
    // Distances compared every cycle are held squared.
    meleeRange *= meleeRange;
    // A sprint distance of 10 becomes 100 here. `minDistToDodge` stays a plain distance and is
    // squared where it is compared.
    distFromTargetToSprint *= distFromTargetToSprint;
    idleSpeed = std::min(idleSpeed, runSpeed);
    // A random first delay keeps agents that appear together from dodging in step.
    timeUntilNextDodge = engine::Random::value() * timeBetweenLoSDodges;
}

void BaseScript::Start()
{
    ControllerScript* controller = ControllerScript::currentController;
    // Without a registry there is nobody to fight: the agent stands still and never fires, but
    // keeps its bars and still reels from hits.
    if (!controller) return;
    layerMask = controller->GetLayerMask();
    // A behaviour installed before Start is kept; the one named by `myAIType` is just the default.
    if (!combatBehaviour_) SetCombatBehaviour(MakeCombatBehaviour());
    if (!idleBehaviour_) SetIdleBehaviour(MakeIdleBehaviour());
    SetBehaviour();
    if (ControllerScript::pMode)
        StartRoutine("PerformanceAICycle", PerformanceAICycle());
    else
        StartRoutine("AICycle", AICycle());
}

std::unique_ptr<CustomAIBehaviour> BaseScript::MakeCombatBehaviour() const
{
    switch (myAIType) {
    case AIType::Berserker: return std::make_unique<ChargeTarget>();
    case AIType::Tactical: return std::make_unique<Cover>();
    case AIType::Skirmish: return std::make_unique<Skirmish>();
    // Custom yields null: the behaviour is expected from SetCombatBehaviour, and until then
    // SetBehaviour selects nothing while engaged.
    case AIType::Custom: break;
    }
    return nullptr;
}

std::unique_ptr<CustomAIBehaviour> BaseScript::MakeIdleBehaviour() const
{
    switch (myIdleBehaviour) {
    case IdleBehaviour::Search: return std::make_unique<Search>(false);
    case IdleBehaviour::Patrol: return std::make_unique<Patrol>();
    case IdleBehaviour::Wander: return std::make_unique<Wander>();
    case IdleBehaviour::MoveToTransform: return std::make_unique<MoveToTransform>();
    case IdleBehaviour::Custom: break;
    }
    return nullptr;
}

void BaseScript::SetCombatBehaviour(std::unique_ptr<CustomAIBehaviour> behaviour)
{
    // `currentBehaviour_` is a raw pointer to an object owned elsewhere. It has to be dropped
    // here, or it would dangle once `retired_` is cleared.
    if (combatBehaviour_ && currentBehaviour_ == combatBehaviour_.get()) currentBehaviour_ = nullptr;
    if (combatBehaviour_) retired_.push_back(std::move(combatBehaviour_));
    combatBehaviour_ = std::move(behaviour);
    if (combatBehaviour_) combatBehaviour_->Initiate(*this);
}

void BaseScript::SetIdleBehaviour(std::unique_ptr<CustomAIBehaviour> behaviour)
{
    if (idleBehaviour_ && currentBehaviour_ == idleBehaviour_.get()) currentBehaviour_ = nullptr;
    if (idleBehaviour_) retired_.push_back(std::move(idleBehaviour_));
    idleBehaviour_ = std::move(behaviour);
    if (idleBehaviour_) idleBehaviour_->Initiate(*this);
}

void BaseScript::SetBehaviour()
{
    SetProperSpeed();
    CustomAIBehaviour* next = tacticalBehaviour_ ? tacticalBehaviour_.get()
                              : engaging         ? combatBehaviour_.get()
                                                 : idleBehaviour_.get();
    // Selecting the same behaviour again does not end it, so this method may be called freely to
    // re-evaluate the choice.
    if (currentBehaviour_ && currentBehaviour_ != next) currentBehaviour_->OnEndBehaviour();
    currentBehaviour_ = next;
    // With nothing selected, `lastBehavior` keeps the kind of the last behaviour that ran.
    if (currentBehaviour_) lastBehavior = currentBehaviour_->kind();
}

void BaseScript::SetOverrideBehaviour(std::unique_ptr<CustomAIBehaviour> behaviour)
{
    if (!behaviour) return;
    KillOverrideBehaviour();
    // Killing an earlier override has just made the combat or idle behaviour current again. It is
    // ended here and the pointer cleared, so that SetBehaviour below does not end it a second
    // time.
    if (currentBehaviour_) currentBehaviour_->OnEndBehaviour();
    currentBehaviour_ = nullptr;
    tacticalBehaviour_ = std::move(behaviour);
    usingOverrideBehaviour = true;
    CustomAIBehaviour* interrupting = tacticalBehaviour_.get();
    SetBehaviour();
    // Initiated after SetBehaviour, which resets the speed; a speed chosen by the new behaviour
    // would otherwise be overwritten.
    interrupting->Initiate(*this);
}

void BaseScript::KillOverrideBehaviour()
{
    if (!tacticalBehaviour_) return;
    if (currentBehaviour_ == tacticalBehaviour_.get()) {
        // Cleared before the call, so the SetBehaviour at the end finds no current behaviour and
        // does not end this one again.
        currentBehaviour_ = nullptr;
        tacticalBehaviour_->OnEndBehaviour();
    }
    // Moved aside and not destroyed, because the call may have come from the override itself. The
    // slot is then empty, and SetBehaviour falls back to combat or idle.
    retired_.push_back(std::move(tacticalBehaviour_));
    usingOverrideBehaviour = false;
    SetBehaviour();
}

void BaseScript::EndBehaviour(CustomAIBehaviour* behaviour)
{
    if (!behaviour) return;
    // An override goes through KillOverrideBehaviour, which also resets the flag and resumes the
    // behaviour below it. Combat and idle behaviours are simply removed, and LateUpdate or
    // RunCycle makes the next choice.
    if (behaviour == tacticalBehaviour_.get()) {
        KillOverrideBehaviour();
        return;
    }
    if (behaviour == currentBehaviour_) {
        currentBehaviour_->OnEndBehaviour();
        currentBehaviour_ = nullptr;
    }
    if (behaviour == combatBehaviour_.get()) retired_.push_back(std::move(combatBehaviour_));
    if (behaviour == idleBehaviour_.get()) retired_.push_back(std::move(idleBehaviour_));
}

void BaseScript::SetSpeed(float speed)
{
    if (agent) agent->speed = speed;
}

void BaseScript::SetProperSpeed() { SetSpeed(engaging ? runSpeed : idleSpeed); }
void BaseScript::SetAlertSpeed() { SetSpeed(alertSpeed); }
void BaseScript::SetSprintSpeed() { SetSpeed(sprintSpeed); }

void BaseScript::SetAiming(bool on)
{
    // Switching on is refused during a melee or a sprint, while switching off goes through.
    // Callers that end either one must clear its flag before they call SetAiming(true).
    if (on && (isMeleeing || isSprinting)) return;
    if (rotateToAimGunScript) rotateToAimGunScript->SetEnabled(on);
}

void BaseScript::Update()
{
    UpdateBars();
}

void BaseScript::LateUpdate()
{
    // Cleared before a behaviour runs, so one that retires itself in EachFrame below lives on
    // until the next LateUpdate.
    retired_.clear();
    if (!MatchRunning()) return;
    if (currentBehaviour_)
        currentBehaviour_->EachFrame();
    else
        SetBehaviour();
    CheckDodgeTimer();
}

void BaseScript::OnDisable()
{
    // Update no longer runs on a disabled component, so the bars get one last refresh here.
    UpdateBars();
}

engine::Routine BaseScript::AICycle()
{
    while (true) {
        co_await engine::Wait(cycleTime);
        // A match that has ended (or is paused) leaves its agents where they are.
        if (MatchRunning()) RunCycle();
    }
}

engine::Routine BaseScript::PerformanceAICycle()
{
    while (true) {
        co_await engine::Wait(perfCycleTime);
        if (!MatchRunning()) continue;
        // The reduced cycle skips the melee and sprint decisions of RunCycle. The behaviour may
        // end itself in this call, hence the second null test before its `targetVector` is read;
        // LateUpdate then picks a successor.
        if (currentBehaviour_) currentBehaviour_->AICycle();
        SetAiming(targetTransform || engaging);
        if (currentBehaviour_) MoveAI(currentBehaviour_->targetVector);
    }
}

void BaseScript::RunCycle()
{
    if (currentBehaviour_) currentBehaviour_->AICycle();
    // The behaviour may have ended itself; the next one takes over at once.
    if (!currentBehaviour_) SetBehaviour();
    const glm::vec3 destination = currentBehaviour_ ? currentBehaviour_->targetVector : glm::vec3(transform().position());
    const float targetDist = SquaredDistanceToTarget();
    // Both sides are squared: a range set as 2 is held as 4, so a target 1.5 away gives 2.25 and
    // is in reach. Without a target the distance is the largest float and the test fails.
    if (!isDodging && targetTransform && targetDist < meleeRange && canMelee && !isMeleeing) {
        isSprinting = false;
        SetProperSpeed();
        StartRoutine("AttackInMelee", AttackInMelee());
    } else if (!isMeleeing && canSprint && engaging && !isSprinting &&
               SquaredDistance(destination, transform().position()) > distFromTargetToSprint) {
        if (animator) animator->SetTrigger("Sprinting");
        SetSprintSpeed();
        SetAiming(false);
        isSprinting = true;
    }
    if (!isMeleeing) MoveAI(destination);
    if ((targetTransform || engaging) && isSprinting && !isDodging &&
        SquaredDistance(destination, transform().position()) <= distFromTargetToSprint) {
        // The flag is cleared first, as SetAiming(true) is refused while it is set.
        isSprinting = false;
        SetProperSpeed();
        SetAiming(true);
    } else if (!targetTransform && !engaging && isSprinting) {
        isSprinting = false;
        SetProperSpeed();
    }
}

void BaseScript::MoveAI(const glm::vec3& destination)
{
    // Skips requests for a point that has hardly moved. The point is remembered only after it has
    // reached the agent, so a request made while off the mesh is tried again in the next cycle.
    if (hasDestination_ && SquaredDistance(destination, lastDestination_) < kMinDestinationChange) return;
    if (!agent || !agent->enabled() || !agent->isOnNavMesh()) return;
    agent->SetDestination(destination);
    lastDestination_ = destination;
    hasDestination_ = true;
}

float BaseScript::SquaredDistanceToTarget() const
{
    // The largest float makes every "closer than" test fail when there is no target.
    if (!targetTransform) return std::numeric_limits<float>::max();
    return SquaredDistance(targetTransform->position(), transform().position());
}

engine::Routine BaseScript::AttackInMelee()
{
    isMeleeing = true;
    SetAiming(false);
    if (agent && agent->isOnNavMesh()) agent->SetIsStopped(true);
    if (targetTransform) {
        const glm::vec3 to = glm::vec3(targetTransform->position()) - glm::vec3(transform().position());
        // Turns on the ground plane alone, which keeps the body upright. A target directly above
        // or below leaves no direction to look in, so the rotation is left as it is.
        if (to.x * to.x + to.z * to.z > 1e-6f)
            transform().SetRotation(engine::Quaternion::LookRotation(glm::vec3(to.x, 0.0f, to.z)));
    }
    if (animator) animator->SetTrigger("Melee");
    co_await engine::Wait(timeUntilMeleeDamageIsDealt);
    // The swing lands only on a target still in reach.
    if (targetTransform && SquaredDistanceToTarget() < meleeRange) {
        if (TargetScript* victim = targetTransform->GetComponent<TargetScript>())
            victim->ApplyDamage(meleeDamage, FighterId());
    }
    // Waits out the rest of the swing: with `meleeTime` 1.0 and damage at 0.4, another 0.6
    // seconds. If the damage comes later than the whole time, the rest is zero.
    co_await engine::Wait(std::max(meleeTime - timeUntilMeleeDamageIsDealt, 0.0f));
    StopMelee();
}

void BaseScript::StopMelee()
{
    // Cleared before SetAiming(true), which would otherwise be refused.
    isMeleeing = false;
    if (agent && agent->isOnNavMesh()) agent->SetIsStopped(false);
    SetProperSpeed();
    SetAiming(true);
}

void BaseScript::StartEngage()
{
    if (animator) animator->SetBool("Engaging", true);
    if (soundScript) soundScript->PlaySpotted();
    // Set before SetBehaviour, which reads it to choose combat over idle. An override other than a
    // sound search keeps running and combat follows it.
    engaging = true;
    // A sound being followed is forgotten once there is an enemy to fight.
    if (tacticalBehaviour_ && tacticalBehaviour_->kind() == AIBehaviour::InvestigateSound) KillOverrideBehaviour();
    SetBehaviour();
    SetSpeed(runSpeed);
    SetAiming(true);
}

void BaseScript::EndEngage()
{
    engaging = false;
    if (gunScript) gunScript->EndEngage();
    if (animator) animator->SetBool("Engaging", false);
    SetBehaviour();
}

void BaseScript::SetMyTarget(engine::Transform* target, engine::Transform* losTarget)
{
    targetTransform = target;
    if (gunScript) gunScript->AssignTarget(target, losTarget);
    // Aims at the line-of-sight point if there is one, otherwise at the target itself.
    if (rotateToAimGunScript) rotateToAimGunScript->lookTarget = losTarget ? losTarget : target;
}

void BaseScript::RemoveMyTarget()
{
    targetTransform = nullptr;
    if (gunScript) gunScript->EndEngage();
    if (rotateToAimGunScript) rotateToAimGunScript->lookTarget = nullptr;
}

void BaseScript::HearSound(const glm::vec3& position)
{
    if (engaging) return;
    // The position is stored before the search starts, because SetOverrideBehaviour initiates it
    // at once.
    lastHeardNoisePos = position;
    heardNoise = true;
    if (canOverrideBehaviour) SetOverrideBehaviour(std::make_unique<Search>(true));
}

void BaseScript::ThrowGrenade(const engine::Prefab& grenade, const glm::vec3& targetPos, engine::Transform* spawn)
{
    // The class needs its namespace here, since the plain name would find this method.
    SetOverrideBehaviour(std::make_unique<game::ThrowGrenade>(grenade, targetPos, spawn));
}

void BaseScript::WarnOfGrenade(engine::Transform* grenade, float distance)
{
    if (!canOverrideBehaviour || !shouldRunFromGrenades || !grenade) return;
    // One flight at a time: a second grenade nearby does not turn the agent round mid-run.
    if (tacticalBehaviour_ && tacticalBehaviour_->kind() == AIBehaviour::RunFromGrenade) return;
    // Both values are in place before SetOverrideBehaviour initiates the flight.
    transformToRunFrom = grenade;
    distToRunFromGrenades = distance;
    SetOverrideBehaviour(std::make_unique<RunAwayFromGrenade>());
}

void BaseScript::StaggerAgent()
{
    if (isDodging || isMeleeing || isStaggered || !canOverrideBehaviour) return;
    isStaggered = true;
    SetOverrideBehaviour(std::make_unique<game::Stagger>());
}

void BaseScript::CheckDodgeTimer()
{
    if (!engaging || !targetTransform || inCover || ControllerScript::pMode || isDodging || isMeleeing || isStaggered)
        return;
    timeUntilNextDodge -= engine::Time::deltaTime();
    // The timer runs down only while a dodge is possible at all and stands still otherwise. On
    // reaching zero it allows one attempt and is set anew, whether or not the agent dodged.
    if (timeUntilNextDodge > 0.0f) return;
    CheckToSeeIfWeShouldDodge();
    timeUntilNextDodge = engine::Random::value() * timeBetweenLoSDodges;
}

void BaseScript::CheckToSeeIfWeShouldDodge()
{
    if (!shouldTryAndDodge || !targetTransform || inCover || isDodging || isSprinting || isStaggered) return;
    if (!canOverrideBehaviour || (gunScript && gunScript->IsFiring())) return;
    // Too close means no dodge: with a minimum of 3, a squared distance of 9 or less is refused.
    // The line-of-sight test stands last, so the physics query is made only if the rest has
    // passed.
    if (SquaredDistanceToTarget() <= minDistToDodge * minDistToDodge || !CanSeeTarget()) return;
    SetOverrideBehaviour(std::make_unique<Dodge>());
}

void BaseScript::KillAI()
{
    // A second call finds the component disabled and does nothing.
    if (!enabled()) return;
    // The override goes first, because ending it resumes combat or idle, which the next two calls
    // then end.
    KillOverrideBehaviour();
    EndBehaviour(combatBehaviour_.get());
    EndBehaviour(idleBehaviour_.get());
    // Also drops a melee still waiting to deal its damage, so a dead agent lands no blow.
    StopAllRoutines();
    if (agent) agent->SetEnabled(false);
    // The body lies on for a while; nobody should go on fighting it.
    if (targetScript) targetScript->RemoveThisTargetFromPLay();
    SetEnabled(false);
    // The body lies as a ragdoll for a while before it goes; brain and body are one object here.
    engine::Object::Destroy(&gameObject(), timeUntilBodyIsDestroyedAfterDeath);
}

glm::vec3 BaseScript::GetEyePos() const
{
    if (targetScript) return targetScript->EyePosition();
    return transform().position();
}

glm::vec3 BaseScript::TargetAimPoint() const
{
    if (!targetTransform) return transform().position();
    if (const TargetScript* target = targetTransform->GetComponent<TargetScript>()) return target->AimPoint();
    return targetTransform->position();
}

bool BaseScript::CanSeeTarget() const
{
    return targetTransform && !engine::Physics::Linecast(GetEyePos(), TargetAimPoint(), layerMask);
}

const std::vector<int>& BaseScript::GetEnemyTeamIDs() const
{
    // Static, so the returned reference stays valid after the call.
    static const std::vector<int> none;
    return targetScript ? targetScript->GetEnemyTeamIDs() : none;
}

int BaseScript::FighterId() const
{
    const std::string& name = gameObject().name();
    int id = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    // The whole name has to be a number: "7" gives 7, while "7a", "-3" and an empty name fall
    // through to the ids below.
    if (error == std::errc() && end == name.data() + name.size() && id >= 0) return id;
    // Solo-match agents carry no fighter name. They still must not count as the player (0),
    // and their side decides whom their bullets may hurt.
    const bool playersSide = targetScript && targetScript->myTeamID == 1;
    // Integer division: a player count of 8 gives 4 for the other side.
    return playersSide ? 1 : GameConfig::currentPlayerCount / 2;
}

void BaseScript::UpdateBars()
{
    // The bars are only ever looked at.
    if (engine::Application::isBatchMode || !teamState || !hpState) return;
    const bool alive = healthScript && healthScript->enabled();
    teamState->SetActive(alive);
    // `alive` implies a non-null `healthScript`, so the && guards the call.
    hpState->SetActive(alive && healthScript->IsGetHurt());
    if (!alive) return;
    bars_.FaceCamera({teamState.get(), hpState.get()});
    const HealthScript& health = *healthScript;
    if (GameController* battle = GameController::instance) {
        if (sliderShield) {
            sliderShield->gameObject().SetActive(true);
            sliderShield->SetFillAmount(Fill(health.shields, health.maxShields));
        }
        // With 20 extra health, an agent at 60 shows 60 / 120, half a bar.
        if (sliderHp) sliderHp->SetFillAmount(Fill(health.health, battle->EnemyHealthAdd() + 100.0f));
        // -1 stands for no gun, and the range test below then leaves the name unchanged.
        const int fighter = gunScript ? gunScript->targetId : -1;
        if (nameText && fighter >= 0 && fighter < static_cast<int>(battle->all_players.size()))
            nameText->text = battle->all_players[static_cast<std::size_t>(fighter)].name;
    } else if (GameControllerNormalMode* solo = GameControllerNormalMode::instance) {
        // In zombie mode without extra health, 150 shows as 150 / 600, a quarter; in the other
        // mode it would fill the bar.
        const float full = solo->enemyHealthAdd + (solo->isZombieMode ? 600.0f : 100.0f);
        if (sliderHp) sliderHp->SetFillAmount(Fill(health.health, full));
    }
}

void BaseScript::Describe(engine::FieldList<BaseScript> fields)
{
    // `meleeRange` and `distFromTargetToSprint` are plain distances here until Awake squares them,
    // so content gives them in ordinary units.
    fields.Field("sprintSpeed", &BaseScript::sprintSpeed)
        .Field("runSpeed", &BaseScript::runSpeed)
        .Field("alertSpeed", &BaseScript::alertSpeed)
        .Field("idleSpeed", &BaseScript::idleSpeed)
        .Field("myAIType", &BaseScript::myAIType)
        .Field("myIdleBehaviour", &BaseScript::myIdleBehaviour)
        .Field("cycleTime", &BaseScript::cycleTime)
        .Field("perfCycleTime", &BaseScript::perfCycleTime)
        .Field("radiusToCallOffSearch", &BaseScript::radiusToCallOffSearch)
        .Field("timeBetweenSafetyChecks", &BaseScript::timeBetweenSafetyChecks)
        .Field("minTimeInCover", &BaseScript::minTimeInCover)
        .Field("maxTimeInCover", &BaseScript::maxTimeInCover)
        .Field("maxTimeTilNoCoverCharge", &BaseScript::maxTimeTilNoCoverCharge)
        .Field("shouldFireFromCover", &BaseScript::shouldFireFromCover)
        .Field("minDistToTargetIfNotInCover", &BaseScript::minDistToTargetIfNotInCover)
        .Field("dodgingSpeed", &BaseScript::dodgingSpeed)
        .Field("dodgingTime", &BaseScript::dodgingTime)
        .Field("dodgingClearHeight", &BaseScript::dodgingClearHeight)
        .Field("timeBetweenLoSDodges", &BaseScript::timeBetweenLoSDodges)
        .Field("shouldTryAndDodge", &BaseScript::shouldTryAndDodge)
        .Field("minDistToDodge", &BaseScript::minDistToDodge)
        .Field("closeEnoughToPatrolNodeDist", &BaseScript::closeEnoughToPatrolNodeDist)
        .Field("wanderDiameter", &BaseScript::wanderDiameter)
        .Field("distToChooseNewWanderPoint", &BaseScript::distToChooseNewWanderPoint)
        .Field("patrolNodes", &BaseScript::patrolNodes)
        .Field("movementTargetTransform", &BaseScript::movementTargetTransform)
        .Field("keyTransform", &BaseScript::keyTransform)
        .Field("canMelee", &BaseScript::canMelee)
        .Field("meleeDamage", &BaseScript::meleeDamage)
        .Field("meleeRange", &BaseScript::meleeRange)
        .Field("timeUntilMeleeDamageIsDealt", &BaseScript::timeUntilMeleeDamageIsDealt)
        .Field("meleeTime", &BaseScript::meleeTime)
        .Field("canSprint", &BaseScript::canSprint)
        .Field("distFromTargetToSprint", &BaseScript::distFromTargetToSprint)
        .Field("minSkirmishDistFromTarget", &BaseScript::minSkirmishDistFromTarget)
        .Field("maxSkirmishDistFromTarget", &BaseScript::maxSkirmishDistFromTarget)
        .Field("canCrossBehindTarget", &BaseScript::canCrossBehindTarget)
        .Field("maxTimeToWaitAtEachSkirmishPoint", &BaseScript::maxTimeToWaitAtEachSkirmishPoint)
        .Field("canOverrideBehaviour", &BaseScript::canOverrideBehaviour)
        .Field("distToRunFromGrenades", &BaseScript::distToRunFromGrenades)
        .Field("shouldRunFromGrenades", &BaseScript::shouldRunFromGrenades)
        .Field("timeUntilBodyIsDestroyedAfterDeath", &BaseScript::timeUntilBodyIsDestroyedAfterDeath)
        .Field("staggerTime", &BaseScript::staggerTime)
        .Field("minDistRequiredToStagger", &BaseScript::minDistRequiredToStagger)
        .Field("grenadeDelay", &BaseScript::grenadeDelay)
        .Field("animator", &BaseScript::animator);
}

} // namespace game
