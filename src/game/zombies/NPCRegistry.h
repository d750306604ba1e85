#pragma once

#include "engine/core/Behaviour.h"

#include <vector>

namespace game {

class AI;

// The scene's list of zombie brains, on the object "NPC Manager". A zombie leaves it when it dies,
// and that is when a hostile zombie's death reaches the solo controller.
class NPCRegistry : public engine::Behaviour {
public:
    static NPCRegistry* Find();

    std::vector<engine::Ref<AI>> Npcs;

    void Register(AI* npc);
    void UnregisterNPC(AI* NpcAI);
};

} // namespace game
