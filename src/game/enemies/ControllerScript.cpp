/*
 * Keeps the list of registered targets and hands each one its own filtered lists of allies and
 * enemies. Adding, removing or changing the team of a target ends in UpdateAllEnemiesEnemyLists,
 * which asks GetCurrentTargetsWithIDs twice for each script. Sounds use the same list, filtered by
 * team and distance. Awake publishes the instance through a static pointer, so it has to run
 * before other code reaches for the registry.
 */
#include "game/enemies/ControllerScript.h"

#include "engine/data/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "game/agents/CoverNodeScript.h"
#include "game/enemies/TargetScript.h"

#include <algorithm>

namespace game {

void ControllerScript::Awake()
{
    currentController = this;
    // Squared in place, so from here on the field holds a squared distance: 3 becomes 9. Running
    // this twice on one object would give 81.
    minDistForDynamicCoverSimilarity *= minDistForDynamicCoverSimilarity;
    pMode = usePerformanceMode;
}

void ControllerScript::Start()
{
    GatherCoverNodes();
}

void ControllerScript::GatherCoverNodes()
{
    // Cleared first so that gathering again replaces the nodes instead of listing them twice.
    coverNodeScripts.clear();
    for (CoverNodeScript* node : engine::GameObject::FindObjectsOfType<CoverNodeScript>())
        coverNodeScripts.emplace_back(node);
}

void ControllerScript::CreateSound(const glm::vec3& position, float radius, const std::vector<int>& teams)
{
    // A hearer may change the registry (a shout makes allies notice and re-choose), so the
    // hearers are picked first and told afterwards.
    std::vector<engine::Ref<TargetScript>> hearers;
    for (const Target& target : currentTargets) {
        if (!target.targetScript || !target.transform) continue;
        if (std::find(teams.begin(), teams.end(), target.teamID) == teams.end()) continue;
        const glm::vec3 offset = glm::vec3(target.transform->position()) - position;
        // Comparing squares avoids a root, and the edge counts as heard: an offset of (6, 0, 8)
        // gives 100, which passes for a radius of 10.
        if (glm::dot(offset, offset) <= radius * radius) hearers.push_back(target.targetScript);
    }
    for (const engine::Ref<TargetScript>& hearer : hearers)
        if (hearer) hearer->HearSound(position);
}

void ControllerScript::OnDestroy()
{
    // Cleared only while it still points here; otherwise the end of an old registry would wipe out
    // a newer one that has already taken over.
    if (currentController == this) currentController = nullptr;
}

int ControllerScript::AddTarget(int id, engine::Transform* transformToAdd, TargetScript* script)
{
    // Raised before use, so the first number given is 1. Numbers are not handed out again after a
    // removal.
    ++currentID;
    currentTargets.push_back(Target{currentID, id, engine::Ref<engine::Transform>(transformToAdd),
                                    engine::Ref<TargetScript>(script)});
    // The new target receives its lists before the caller has the returned number.
    UpdateAllEnemiesEnemyLists();
    return currentID;
}

void ControllerScript::RemoveTargetFromTargetList(int id)
{
    auto found = std::find_if(currentTargets.begin(), currentTargets.end(), [id](const Target& target) {
        return target.targetScript && target.targetScript->myUniqueID == id;
    });
    if (found == currentTargets.end()) return;
    currentTargets.erase(found);
    UpdateAllEnemiesEnemyLists();
}

void ControllerScript::ChangeAgentsTeam(int uI, int newTeam)
{
    ChangeAgentsTeam(uI, newTeam, true);
}

// Passing false lets a caller move several agents and pay for one refresh at the end; until that
// refresh the lists already handed out show the old teams.
void ControllerScript::ChangeAgentsTeam(int uI, int newTeam, bool shouldUpdateTargetListsNow)
{
    for (Target& target : currentTargets)
        if (target.uniqueIdentifier == uI) target.teamID = newTeam;
    if (shouldUpdateTargetListsNow) UpdateAllEnemiesEnemyLists();
}

void ControllerScript::UpdateAllEnemiesEnemyLists()
{
    // A list handed to one target may destroy nothing, but copy the scripts first anyway: a target
    // answering may change its own team and so this list.
    std::vector<engine::Ref<TargetScript>> scripts;
    for (const Target& target : currentTargets) scripts.push_back(target.targetScript);
    for (const engine::Ref<TargetScript>& script : scripts) {
        if (!script) continue;
        // Both lists are built at each script's turn, so a team changed by an earlier script in
        // this pass is already counted.
        script->UpdateEnemyAndAllyLists(GetCurrentTargetsWithIDs(script->alliedTeamsIDs),
                                        GetCurrentTargetsWithIDs(script->enemyTeamsIDs));
    }
}

std::vector<Target> ControllerScript::GetCurrentTargetsWithIDs(const std::vector<int>& ids) const
{
    std::vector<Target> found;
    for (const Target& target : currentTargets) {
        // A negative priority hides a target from everyone's lists while it stays registered.
        if (!target.targetScript || target.targetScript->targetPriority < 0.0f) continue;
        if (std::find(ids.begin(), ids.end(), target.teamID) != ids.end()) found.push_back(target);
    }
    return found;
}

void ControllerScript::Describe(engine::FieldList<ControllerScript> fields)
{
    fields.Field("layerMask", &ControllerScript::layerMask)
        .Field("currentDynamicCoverSpots", &ControllerScript::currentDynamicCoverSpots)
        .Field("minDistForDynamicCoverSimilarity", &ControllerScript::minDistForDynamicCoverSimilarity)
        .Field("usePerformanceMode", &ControllerScript::usePerformanceMode)
        .Field("maximumtDistForParkour", &ControllerScript::maximumtDistForParkour);
}

} // namespace game
