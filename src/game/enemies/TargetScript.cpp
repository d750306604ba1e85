#include "game/enemies/TargetScript.h"

#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"
#include "game/agents/BaseScript.h"
#include "game/enemies/ControllerScript.h"
#include "game/player/FPSPlayer.h"

namespace game {

void TargetScript::Awake()
{
    if (!targetObjectTransform) targetObjectTransform = &transform();
    if (!myLOSTarget) myLOSTarget = targetObjectTransform;
    if (!eyeTransform) eyeTransform = targetObjectTransform;
    if (!healthScriptHolder) healthScriptHolder = &gameObject();
    if (!myAIBaseScript) myAIBaseScript = GetComponent<BaseScript>();
    if (ControllerScript::currentController) layerMask = ControllerScript::currentController->GetLayerMask();
    // The sight test compares half the view cone and squared distances.
    effectiveFOV = myFieldOfView * 0.5f;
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
    if (ControllerScript::currentController) ControllerScript::currentController->ChangeAgentsTeam(myUniqueID, newTeam);
    myTeamID = newTeam;
}

void TargetScript::ApplyDamage(float h)
{
    // An agent's melee hit: only the player's vitals answer it here, as a hit from the environment.
    if (!healthScriptHolder) return;
    if (FPSPlayer* player = healthScriptHolder->GetComponent<FPSPlayer>())
        player->ApplyDamage(h, -1, nullptr, false, KillType::ShotGun);
}

void TargetScript::UpdateEnemyAndAllyLists(std::vector<Target> allies, std::vector<Target> enemies)
{
    allyTargets = std::move(allies);
    enemyTargets = std::move(enemies);
}

void TargetScript::CheckForLOSAwareness(bool)
{
    // Noticing targets is the agent brain's sight; until it can see, a shot agent notices no one.
}

void TargetScript::Describe(engine::FieldList<TargetScript> fields)
{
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
