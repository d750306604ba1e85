#include "game/zombies/NPCRegistry.h"

#include "game/match/GameControllerNormalMode.h"
#include "game/zombies/AI.h"

#include <algorithm>
#include <limits>

namespace game {

namespace {

constexpr const char* kManagerName = "NPC Manager";

} // namespace

NPCRegistry* NPCRegistry::Find()
{
    // Every zombie asks while it looks for a target; the scene is searched again only once the
    // manager found last has gone, been renamed or been switched off.
    static engine::Ref<NPCRegistry> found;
    if (const NPCRegistry* last = found.get();
        last && last->gameObject().activeInHierarchy() && last->gameObject().name() == kManagerName)
        return found.get();
    engine::GameObject* manager = engine::GameObject::Find(kManagerName);
    found = manager ? manager->GetComponent<NPCRegistry>() : nullptr;
    return found.get();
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

bool NPCRegistry::AreHostile(int faction, int otherFaction)
{
    const auto known = [](int f) { return f >= 1 && f <= 3; };
    return known(faction) && known(otherFaction) && faction != otherFaction;
}

engine::Transform* NPCRegistry::FindClosestTarget(engine::GameObject* NPC, AI* NpcAIcomponent, const glm::vec3& myPos,
                                                  float distance, int myFaction)
{
    if (!NpcAIcomponent) return nullptr;
    AI* closest = nullptr;
    float closestDistance = std::numeric_limits<float>::infinity();
    for (const engine::Ref<AI>& other : Npcs) {
        AI* candidate = other.get();
        if (!candidate || candidate == NpcAIcomponent || &candidate->gameObject() == NPC) continue;
        if (!candidate->isActiveAndEnabled() || !AreHostile(myFaction, candidate->factionNum)) continue;
        const float away = glm::distance(myPos, glm::vec3(candidate->transform().position()));
        if (away <= distance && away < closestDistance) {
            closest = candidate;
            closestDistance = away;
        }
    }

    AI& brain = *NpcAIcomponent;
    if (myFaction != 1 && brain.PlayerAlive()) {
        const float toPlayer = glm::distance(myPos, glm::vec3(brain.playerObj->transform().position()));
        if (brain.huntPlayer || (toPlayer < closestDistance && toPlayer <= brain.PlayerNoticeDistance(distance))) {
            brain.target = &brain.playerObj->transform();
            brain.TargetAIComponent = nullptr;
            brain.targetEyeHeight = brain.PlayerEyeHeight();
            return brain.target.get();
        }
    }
    if (!closest) return nullptr;
    brain.target = &closest->transform();
    brain.TargetAIComponent = closest;
    // Zombies stand on their feet; they aim at the other's eyes, not a player's capsule quarter.
    brain.targetEyeHeight = closest->eyeHeight;
    return brain.target.get();
}

} // namespace game
