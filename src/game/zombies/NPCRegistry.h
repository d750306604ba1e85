#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

#include <glm/vec3.hpp>
#include <vector>

namespace game {

class AI;

// The scene's list of zombie brains, on the object "NPC Manager". Zombies pick their targets
// from it, and a zombie leaves it when it dies, which is when a hostile zombie's death reaches
// the solo controller.
class NPCRegistry : public engine::Behaviour {
public:
    static NPCRegistry* Find();

    std::vector<engine::Ref<AI>> Npcs;

    void Register(AI* npc);
    void UnregisterNPC(AI* NpcAI);

    // Factions 1, 2 and 3 each fight the other two. The closest living hostile zombie within
    // `distance` is the candidate; a zombie of any faction but 1 takes the player instead when
    // the player is closer and within the distance scaled by the player's stance, or always when
    // it hunts the player. The choice becomes the brain's target, with its aim height; nullptr
    // (and the brain's target left alone) when there is none.
    engine::Transform* FindClosestTarget(engine::GameObject* NPC, AI* NpcAIcomponent, const glm::vec3& myPos,
                                         float distance, int myFaction);

    static bool AreHostile(int faction, int otherFaction);
};

} // namespace game
