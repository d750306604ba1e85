/*
 * Heads for lastHeardNoisePos while heardNoise is set. Coming within radiusToCallOffSearch clears
 * the flag, and a lasting search then stands still until it is set again.
 */
#include "game/agents/Search.h"

#include "engine/core/Transform.h"
#include "game/agents/BaseScript.h"

namespace game {

void Search::AICycle()
{
    if (!baseScript->heardNoise) {
        targetVector = myTransform->position();
        return;
    }
    targetVector = baseScript->lastHeardNoisePos;
    const glm::vec3 offset = targetVector - glm::vec3(myTransform->position());
    const float near = baseScript->radiusToCallOffSearch;
    if (glm::dot(offset, offset) >= near * near) return;
    baseScript->heardNoise = false;
    if (investigateOneSound_) KillBehaviour();
}

} // namespace game
