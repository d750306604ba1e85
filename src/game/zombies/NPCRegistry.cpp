#include "game/zombies/NPCRegistry.h"

#include "engine/core/GameObject.h"
#include "game/match/GameControllerNormalMode.h"
#include "game/zombies/AI.h"

#include <algorithm>

namespace game {

NPCRegistry* NPCRegistry::Find()
{
    engine::GameObject* manager = engine::GameObject::Find("NPC Manager");
    return manager ? manager->GetComponent<NPCRegistry>() : nullptr;
}

void NPCRegistry::Register(AI* npc)
{
    engine::Ref<AI> ref(npc);
    if (std::find(Npcs.begin(), Npcs.end(), ref) == Npcs.end()) Npcs.push_back(ref);
}

void NPCRegistry::UnregisterNPC(AI* NpcAI)
{
    engine::Ref<AI> ref(NpcAI);
    auto found = std::find(Npcs.begin(), Npcs.end(), ref);
    // Only a zombie still on the list reports, so that a death is counted once.
    if (found == Npcs.end()) return;
    Npcs.erase(found);
    if (NpcAI->factionNum != 1 && GameControllerNormalMode::instance) GameControllerNormalMode::instance->OnEnemyDeath();
}

} // namespace game
