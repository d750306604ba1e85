#include "game/hud/FighterQuery.h"

#include "engine/core/GameObject.h"
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/HealthScript.h"
#include "game/enemies/TargetScript.h"

#include <algorithm>

namespace game {

bool FighterQuery::IsAlive(const engine::GameObject& part)
{
    if (const auto* health = part.GetComponentInParent<HealthScript>(); health && health->health > 0.0f) return true;
    const auto* damage = part.GetComponentInParent<CharacterDamage>();
    return damage && damage->hitPoints > 0.0f;
}

engine::GameObject* FighterQuery::FighterOf(const engine::GameObject& part)
{
    if (auto* health = part.GetComponentInParent<HealthScript>()) return &health->gameObject();
    if (auto* damage = part.GetComponentInParent<CharacterDamage>()) return &damage->gameObject();
    return nullptr;
}

bool FighterQuery::IsPlayersTeamMate(const engine::GameObject& part, const TargetScript* own)
{
    const auto* health = part.GetComponentInParent<HealthScript>();
    if (!health) return false;
    const TargetScript* fighter = health->myTargetScript ? health->myTargetScript.get()
                                                         : part.GetComponentInParent<TargetScript>();
    if (!fighter || !own) return false;
    return fighter->myTeamID == own->myTeamID ||
           std::find(own->alliedTeamsIDs.begin(), own->alliedTeamsIDs.end(), fighter->myTeamID) !=
               own->alliedTeamsIDs.end();
}

} // namespace game
