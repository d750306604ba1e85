/*
 * Gives a soldier agent's behaviours their shared base: Initiate copies the brain's references and
 * must run before the other calls can use them. The target starts at the agent's own position, so
 * a behaviour that never sets one asks to stay where it is.
 */
#include "game/agents/CustomAIBehaviour.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/agents/BaseScript.h"
#include "game/agents/CoverFinderScript.h"
#include "game/agents/GunScript.h"
#include "game/agents/RotateToAimGunScript.h"
#include "game/agents/SoundScript.h"

namespace game {

void CustomAIBehaviour::Initiate(BaseScript& brain)
{
    baseScript = &brain;
    gunScript = brain.gunScript;
    soundScript = brain.GetComponent<SoundScript>();
    rotateToAimGunScript = brain.GetComponent<RotateToAimGunScript>();
    coverFinderScript = brain.GetComponent<CoverFinderScript>();
    myTransform = &brain.transform();
    navI = brain.agent;
    layerMask = brain.layerMask;
    targetVector = brain.transform().position();
}

void CustomAIBehaviour::KillBehaviour()
{
    // Only asks the brain to end this behaviour; before Initiate there is no brain and nothing
    // happens.
    if (baseScript) baseScript->EndBehaviour(this);
}

glm::vec3 CustomAIBehaviour::Navigable(const glm::vec3& point, float searchRadius)
{
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(point, hit, searchRadius, engine::NavMesh::AllAreas)) return hit.position;
    return point;
}

} // namespace game
