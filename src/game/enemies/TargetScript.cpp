/*
 * Registers a combatant with the controller and, where a brain is present, decides which enemy
 * that brain fights. The controller delivers team lists; one timed loop looks for enemies and
 * another reconsiders the choice. A sighted enemy enters three parallel lists, which must change
 * together, and then leads to a new choice and the start of the fight. Choosing first drops
 * targets that got away, and losing the last one ends the fight. Awake has to run before the
 * loops, because it prepares the view angle, the squared distance and the layer mask they use.
 */
#include "game/enemies/TargetScript.h"

#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"
#include "game/agents/BaseScript.h"
#include "game/enemies/ControllerScript.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/enemies/HealthScript.h"
#include "game/player/FPSPlayer.h"

#include <algorithm>
#include <limits>

namespace game {

void TargetScript::Awake()
{
    // This fallback comes first because the two after it copy its result.
    if (!targetObjectTransform) targetObjectTransform = &transform();
    if (!myLOSTarget) myLOSTarget = targetObjectTransform;
    if (!eyeTransform) eyeTransform = targetObjectTransform;
    if (!healthScriptHolder) healthScriptHolder = &gameObject();
    if (!myAIBaseScript) myAIBaseScript = GetComponent<BaseScript>();
    if (ControllerScript::currentController) layerMask = ControllerScript::currentController->GetLayerMask();
    // The sight test compares half the view cone and squared distances.
    effectiveFOV = myFieldOfView * 0.5f;
    // From here on the field holds a square, 9999 becoming 99980001. Code that sets it later must
    // store a squared distance too, and a second pass through Awake would square it again.
    maxDistToNoticeTarget *= maxDistToNoticeTarget;
    RegisterThisTargetFromPLay();
}

void TargetScript::OnDestroy()
{
    RemoveThisTargetFromPLay();
}

void TargetScript::RegisterThisTargetFromPLay()
{
    ControllerScript* controller = ControllerScript::currentController;
    // Without a controller the component stays unregistered and myUniqueID keeps its current
    // value, 0 by default.
    if (!controller) {
        engine::Log::Info("No AI Controller Found!");
        return;
    }
    myUniqueID = controller->AddTarget(myTeamID, targetObjectTransform.get(), this);
}

void TargetScript::RemoveThisTargetFromPLay()
{
    if (ControllerScript::currentController && isPlaying)
        ControllerScript::currentController->RemoveTargetFromTargetList(myUniqueID);
}

void TargetScript::SetNewTeam(int newTeam)
{
    // The controller is told while myTeamID still holds the old team; the field changes only after
    // the call returns.
    if (ControllerScript::currentController) ControllerScript::currentController->ChangeAgentsTeam(myUniqueID, newTeam);
    myTeamID = newTeam;
}

void TargetScript::ApplyDamage(float h, int attackerId)
{
    if (!healthScriptHolder) return;
    // The two lookups are independent: a holder that carries both components takes the damage
    // through both.
    if (FPSPlayer* player = healthScriptHolder->GetComponent<FPSPlayer>())
        player->ApplyDamage(h, attackerId, nullptr, false, KillType::ShotGun);
    if (HealthScript* health = healthScriptHolder->GetComponent<HealthScript>())
        health->Damage(h, attackerId, KillType::Melee, false);
}

bool TargetScript::IsEngaging() const
{
    return myAIBaseScript && myAIBaseScript->engaging;
}

void TargetScript::Start()
{
    // A combatant without a brain still registers and can be targeted, but runs neither loop.
    if (!myAIBaseScript) return;
    StartRoutine("LOSLoop", LOSLoop());
    StartRoutine("ChooseTargetLoop", ChooseTargetLoop());
}

engine::Routine TargetScript::LOSLoop()
{
    // Agents made together start apart, so that they do not all look in the same frame.
    co_await engine::Wait(engine::Random::value());
    while (true) {
        // The conditions are tested on each pass, so the loop idles while the brain is disabled or
        // no match is running and picks up again afterwards.
        if (myAIBaseScript && myAIBaseScript->enabled() && BaseScript::MatchRunning()) CheckForLOSAwareness(false);
        co_await engine::Wait(timeBetweenLOSChecks);
    }
}

engine::Routine TargetScript::ChooseTargetLoop()
{
    co_await engine::Wait(engine::Random::value());
    while (true) {
        // The interval is fixed when the wait begins. A fight that starts during a 12 second wait
        // does not shorten it, but noticing an enemy makes a choice at once without this loop.
        co_await engine::Wait(IsEngaging() ? timeBetweenTargetChecksIfEngaging : timeBetweenTargetChecksIfNotEngaging);
        if (myAIBaseScript && myAIBaseScript->enabled() && BaseScript::MatchRunning()) ChooseTarget();
    }
}

void TargetScript::UpdateEnemyAndAllyLists(std::vector<Target> allies, std::vector<Target> enemies)
{
    allyTargets = std::move(allies);
    enemyTargets = std::move(enemies);
    // In a free-for-all a fighter's own team is among its enemies; it is not its own enemy.
    std::erase_if(enemyTargets, [this](const Target& enemy) { return enemy.targetScript.get() == this; });
    bool lostCurrent = false;
    // Going from the back keeps the indices still to be visited valid when Forget erases an entry.
    for (std::size_t index = listOfCurrentlyNoticedTargets.size(); index-- > 0;) {
        const int id = listOfCurrentlyNoticedTargets[index].uniqueIdentifier;
        const bool stillEnemy = std::any_of(enemyTargets.begin(), enemyTargets.end(),
                                            [id](const Target& enemy) { return enemy.uniqueIdentifier == id; });
        if (stillEnemy) continue;
        lostCurrent = lostCurrent || id == currentEnemyTarget.uniqueIdentifier;
        Forget(index);
    }
    // Only the loss of the current enemy forces a new choice. If another noticed target drops out,
    // the current one stays until the next choice.
    if (lostCurrent && myAIBaseScript) {
        currentEnemyTarget = Target{};
        ChooseTarget();
    }
}

glm::vec3 TargetScript::EyePosition() const
{
    return eyeTransform ? glm::vec3(eyeTransform->position()) : glm::vec3(transform().position());
}

glm::vec3 TargetScript::AimPoint() const
{
    return myLOSTarget ? glm::vec3(myLOSTarget->position()) : glm::vec3(transform().position());
}

namespace {

glm::vec3 AimPointOf(const Target& target)
{
    if (target.targetScript) return target.targetScript->AimPoint();
    return target.transform ? glm::vec3(target.transform->position()) : glm::vec3(0.0f);
}

} // namespace

bool TargetScript::CanSee(const Target& target) const
{
    // A hit on the line means that something in layerMask blocks the view, hence the negation. A
    // target without a transform cannot be seen.
    return target.transform && !engine::Physics::Linecast(EyePosition(), AimPointOf(target), layerMask);
}

void TargetScript::CheckForLOSAwareness(bool shouldCheck360)
{
    if (!myAIBaseScript) return;
    const glm::vec3 eye = EyePosition();
    const glm::vec3 forward = eyeTransform ? glm::vec3(eyeTransform->forward()) : glm::vec3(transform().forward());
    // Noticing may end in a new registry list; the walk goes over a copy.
    const std::vector<Target> enemies = enemyTargets;
    for (const Target& enemy : enemies) {
        if (!enemy.transform || enemy.targetScript.get() == this) continue;
        const glm::vec3 toTarget = AimPointOf(enemy) - eye;
        // With a field of view of 130 degrees the limit is 65 to either side, so an enemy 70
        // degrees off is passed over. The angle and distance tests come before the line cast,
        // which then runs only for enemies that pass them.
        if (!shouldCheck360 && engine::Vector3::Angle(forward, toTarget) >= effectiveFOV) continue;
        if (glm::dot(toTarget, toTarget) >= maxDistToNoticeTarget) continue;
        // A target already noticed is not noticed again: no need to look for it.
        if (std::find(targetIDs.begin(), targetIDs.end(), enemy.uniqueIdentifier) != targetIDs.end()) continue;
        // The walk goes on after a sighting, so one look can notice several enemies, each of them
        // leading to a new choice of target.
        if (CanSee(enemy)) NoticeATarget(enemy);
    }
}

void TargetScript::NoticeATarget(const Target& newTarget)
{
    if (std::find(targetIDs.begin(), targetIDs.end(), newTarget.uniqueIdentifier) != targetIDs.end()) return;
    // All three lists are filled before ChooseTarget, which reads them by shared index. Choosing
    // also comes before StartEngage, so that the brain has already been given its target when the
    // fight begins.
    lastKnownTargetPositions.push_back(newTarget.transform ? glm::vec3(newTarget.transform->position()) : glm::vec3(0.0f));
    listOfCurrentlyNoticedTargets.push_back(newTarget);
    targetIDs.push_back(newTarget.uniqueIdentifier);
    ChooseTarget();
    if (myAIBaseScript && !myAIBaseScript->engaging) myAIBaseScript->StartEngage();
    engaging = IsEngaging();
}

void TargetScript::Forget(std::size_t index)
{
    // The three lists run side by side; a target leaves all of them, so that it can be noticed
    // again when it shows up.
    listOfCurrentlyNoticedTargets.erase(listOfCurrentlyNoticedTargets.begin() + static_cast<std::ptrdiff_t>(index));
    lastKnownTargetPositions.erase(lastKnownTargetPositions.begin() + static_cast<std::ptrdiff_t>(index));
    targetIDs.erase(targetIDs.begin() + static_cast<std::ptrdiff_t>(index));
}

// The result has one entry for each target that is still noticed, in the same order, so callers
// can index both alike. It goes stale as soon as the noticed list changes.
std::vector<bool> TargetScript::CheckIfWeStillHaveAwareness()
{
    std::vector<bool> inSight(listOfCurrentlyNoticedTargets.size(), false);
    for (std::size_t index = listOfCurrentlyNoticedTargets.size(); index-- > 0;) {
        const Target& target = listOfCurrentlyNoticedTargets[index];
        const bool seen = target.transform && CanSee(target);
        if (seen) {
            lastKnownTargetPositions[index] = target.transform->position();
            inSight[index] = true;
            continue;
        }
        if (target.transform) {
            const glm::vec3 moved = glm::vec3(target.transform->position()) - lastKnownTargetPositions[index];
            // An unseen target is kept while it is within distToLoseAwareness of where it was last
            // seen. With 35 the limit is 1225 squared: 30 units away gives 900 and it is kept, 40
            // gives 1600 and it is forgotten.
            if (glm::dot(moved, moved) <= distToLoseAwareness * distToLoseAwareness) continue;
        }
        Forget(index);
        // The flag goes along with the target; otherwise later flags would belong to the wrong
        // entries.
        inSight.erase(inSight.begin() + static_cast<std::ptrdiff_t>(index));
    }
    if (!listOfCurrentlyNoticedTargets.empty()) return inSight;
    if (IsEngaging()) myAIBaseScript->EndEngage();
    engaging = false;
    listOfCurrentlyNoticedTargets.clear();
    lastKnownTargetPositions.clear();
    targetIDs.clear();
    return {};
}

void TargetScript::ChooseTarget()
{
    if (!myAIBaseScript) return;
    // Nothing moves while the choice is made: the sight the check found holds for it.
    const std::vector<bool> targetsInSight = CheckIfWeStillHaveAwareness();
    const Target* chosen = nullptr;
    bool chosenInSight = false;
    float bestScore = std::numeric_limits<float>::max();
    const glm::vec3 here = transform().position();
    for (std::size_t index = 0; index < listOfCurrentlyNoticedTargets.size(); ++index) {
        const Target& target = listOfCurrentlyNoticedTargets[index];
        const float priority = target.targetScript ? target.targetScript->targetPriority : 1.0f;
        // A priority of 0 or less takes the target out of the choice, which also keeps the
        // division below from dividing by zero.
        if (priority <= 0.0f) continue;
        // The transform needs no test here, because the awareness check has just forgotten the
        // targets without one.
        const glm::vec3 offset = glm::vec3(target.transform->position()) - here;
        // The lowest score wins, and a higher priority makes a target count as nearer: 30 units at
        // priority 3 gives 300 and beats 20 units at priority 1, which gives 400.
        const float score = glm::dot(offset, offset) / priority;
        const bool inSight = targetsInSight[index];
        // A target in sight always beats one out of sight.
        if (chosenInSight && !inSight) continue;
        // The first target in sight replaces an unseen one even with a worse score, and its score
        // becomes the new mark for the rest.
        if ((inSight && !chosenInSight) || score < bestScore) {
            chosen = &target;
            chosenInSight = inSight;
            bestScore = score;
        }
    }
    if (chosen) {
        if (ControllerScript* controller = ControllerScript::currentController)
            controller->CreateSound(chosen->transform->position(), shoutDist, alliedTeamsIDs);
    } else if (!enemyTargets.empty()) {
        // With nobody noticed the agent still heads for some enemy it knows of.
        chosen = &enemyTargets[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(enemyTargets.size())))];
        // An enemy picked at random is not added to the noticed lists, so it gives the brain a
        // destination without starting a fight. If the pick has no transform, no other is tried
        // and the target is cleared.
        if (!chosen->transform) chosen = nullptr;
    }
    if (chosen) {
        currentEnemyTarget = *chosen;
        engine::Transform* los = chosen->targetScript && chosen->targetScript->myLOSTarget
                                     ? chosen->targetScript->myLOSTarget.get()
                                     : chosen->transform.get();
        myAIBaseScript->SetMyTarget(chosen->transform.get(), los);
    } else {
        currentEnemyTarget = Target{};
        myAIBaseScript->RemoveMyTarget();
    }
    engaging = IsEngaging();
}

void TargetScript::HearSound(const glm::vec3& soundPos)
{
    // Sounds are ignored during a fight, while a noticed target remains, or until the pause after
    // the last reaction is over.
    if (!myAIBaseScript || !shouldReactToNewSound || IsEngaging() || !listOfCurrentlyNoticedTargets.empty()) return;
    CheckForLOSAwareness(true);
    // Seeing the source settles it; only an unseen one is walked to.
    if (IsEngaging()) return;
    myAIBaseScript->HearSound(soundPos);
    myAIBaseScript->SetAlertSpeed();
    // The flag drops only when the sound is acted on. If the look around started a fight, the
    // method has already returned and no pause begins.
    shouldReactToNewSound = false;
    StartRoutine("ListenAgainLater", ListenAgainLater());
}

engine::Routine TargetScript::ListenAgainLater()
{
    co_await engine::Wait(timeBetweenReactingToSounds);
    shouldReactToNewSound = true;
}

void TargetScript::WarnOfGrenade(engine::Transform* grenade, float distance)
{
    if (myAIBaseScript) myAIBaseScript->WarnOfGrenade(grenade, distance);
}

void TargetScript::Describe(engine::FieldList<TargetScript> fields)
{
    // Values worked out at run time, such as effectiveFOV, layerMask, myUniqueID and the target
    // lists, are left out. The notice distance is listed under the same field that Awake squares.
    fields.Field("myTeamID", &TargetScript::myTeamID)
        .Field("alliedTeamsIDs", &TargetScript::alliedTeamsIDs)
        .Field("enemyTeamsIDs", &TargetScript::enemyTeamsIDs)
        .Field("targetObjectTransform", &TargetScript::targetObjectTransform)
        .Field("myLOSTarget", &TargetScript::myLOSTarget)
        .Field("eyeTransform", &TargetScript::eyeTransform)
        .Field("healthScriptHolder", &TargetScript::healthScriptHolder)
        .Field("targetPriority", &TargetScript::targetPriority)
        .Field("myAIBaseScript", &TargetScript::myAIBaseScript)
        .Field("myFieldOfView", &TargetScript::myFieldOfView)
        .Field("maxDistToNoticeTarget", &TargetScript::maxDistToNoticeTarget)
        .Field("timeBetweenLOSChecks", &TargetScript::timeBetweenLOSChecks)
        .Field("timeBetweenTargetChecksIfEngaging", &TargetScript::timeBetweenTargetChecksIfEngaging)
        .Field("timeBetweenTargetChecksIfNotEngaging", &TargetScript::timeBetweenTargetChecksIfNotEngaging)
        .Field("distToLoseAwareness", &TargetScript::distToLoseAwareness)
        .Field("shoutDist", &TargetScript::shoutDist)
        .Field("timeBetweenReactingToSounds", &TargetScript::timeBetweenReactingToSounds)
        .Field("shouldReactToNewSound", &TargetScript::shouldReactToNewSound);
}

} // namespace game
