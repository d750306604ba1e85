#include "game/enemies/TargetScript.h"

#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"
#include "game/enemies/ControllerScript.h"

namespace game {

void TargetScript::Awake()
{
    if (!targetObjectTransform) targetObjectTransform = &transform();
    if (!myLOSTarget) myLOSTarget = targetObjectTransform;
    if (!eyeTransform) eyeTransform = targetObjectTransform;
    if (!healthScriptHolder) healthScriptHolder = &gameObject();
    if (ControllerScript::currentController) layerMask = ControllerScript::currentController->GetLayerMask();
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

void TargetScript::ApplyDamage(float)
{
}

void TargetScript::UpdateEnemyAndAllyLists(std::vector<Target> allies, std::vector<Target> enemies)
{
    allies_ = std::move(allies);
    enemies_ = std::move(enemies);
}

void TargetScript::CheckForLOSAwareness(bool)
{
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
        .Field("targetPriority", &TargetScript::targetPriority);
}

} // namespace game
