/*
 * Answers whether a body part belongs to a living fighter, which object that fighter is, whether
 * it sides with the player, and whether it lies near a segment. The first three start at the given
 * object and search upward for a record, so a limb works as well as the root. The distance test
 * goes the other way, down through the fighter's children. Nothing is cached, so an answer holds
 * only for the moment of the call.
 */
#include "game/hud/FighterQuery.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/HealthScript.h"
#include "game/enemies/TargetScript.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace game {

bool FighterQuery::IsAlive(const engine::GameObject& part)
{
    // A health record at zero does not settle it: a damage record above the same part can still
    // count as alive.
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

namespace {

// The sphere around the collider's box holds the box; the small allowance covers rounding.
bool Near(const engine::Collider& part, const glm::vec3& from, const glm::vec3& unit, float length, float radius)
{
    const engine::Bounds box = part.bounds();
    const glm::vec3 centre = box.center;
    // The clamp keeps the nearest point on the segment: with length 10, a centre 12 along the line
    // is measured from the point at 10.
    const glm::vec3 nearest = from + unit * std::clamp(glm::dot(centre - from, unit), 0.0f, length);
    return glm::distance(centre, nearest) <= radius + glm::length(glm::vec3(box.extents)) + 0.01f;
}

// Over the colliders of the active objects at and below `at`, like GetComponentsInChildren, but
// without a list and done at the first one near.
bool AnyPartNear(const engine::Transform& at, const glm::vec3& from, const glm::vec3& unit, float length, float radius)
{
    const engine::GameObject& object = at.gameObject();
    // An inactive object ends its whole branch, since nothing below it can be active in the
    // hierarchy.
    if (!object.activeInHierarchy()) return false;
    for (const auto& component : object.components())
        if (const auto* part = component->As<engine::Collider>(); part && Near(*part, from, unit, length, radius))
            return true;
    for (const engine::Transform* child : at.children())
        if (AnyPartNear(*child, from, unit, length, radius)) return true;
    return false;
}

} // namespace

bool FighterQuery::HasPartNear(const engine::GameObject& fighter, const glm::vec3& from, const glm::vec3& to,
                               float radius)
{
    const float length = glm::distance(from, to);
    // Equal ends would divide by zero; a zero direction makes `from` the nearest point, so the
    // test becomes one around a single point.
    const glm::vec3 unit = length > 0.0f ? (to - from) / length : glm::vec3(0.0f);
    return AnyPartNear(fighter.transform(), from, unit, length, radius);
}

bool FighterQuery::IsPlayersTeamMate(const engine::GameObject& part, const TargetScript* own)
{
    const auto* health = part.GetComponentInParent<HealthScript>();
    if (!health) return false;
    // The target record linked from the health script wins; the upward search is only the
    // fallback.
    const TargetScript* fighter = health->myTargetScript ? health->myTargetScript.get()
                                                         : part.GetComponentInParent<TargetScript>();
    if (!fighter || !own) return false;
    return fighter->myTeamID == own->myTeamID ||
           std::find(own->alliedTeamsIDs.begin(), own->alliedTeamsIDs.end(), fighter->myTeamID) !=
               own->alliedTeamsIDs.end();
}

} // namespace game
