/*
 * Each cycle aims targetVector at the first node from currentNode on that still exists and is not
 * yet reached, trying each node at most once.
 */
#include "game/agents/Patrol.h"

#include "engine/core/Transform.h"
#include "game/agents/BaseScript.h"

namespace game {

void Patrol::AICycle()
{
    const auto& nodes = baseScript->patrolNodes;
    if (nodes.empty()) {
        targetVector = myTransform->position();
        return;
    }
    // A node that went is skipped; with none left the agent stands where it is.
    for (std::size_t tried = 0; tried < nodes.size(); ++tried) {
        // The steps below leave the index unwrapped, so it is wrapped before use: with 3 nodes, 3
        // becomes 0. A list that has shrunk is covered too.
        currentNode %= static_cast<int>(nodes.size());
        const engine::Ref<engine::Transform>& node = nodes[static_cast<std::size_t>(currentNode)];
        if (!node) {
            ++currentNode;
            continue;
        }
        const glm::vec3 offset = glm::vec3(node->position()) - glm::vec3(myTransform->position());
        const float near = baseScript->closeEnoughToPatrolNodeDist;
        if (glm::dot(offset, offset) < near * near) {
            ++currentNode;
            continue;
        }
        targetVector = node->position();
        return;
    }
    targetVector = myTransform->position();
}

} // namespace game
