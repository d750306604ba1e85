#pragma once

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace game {

class TargetScript;

// Questions the HUD's aiming and map helpers ask about a body part or a fighter's object.
class FighterQuery {
public:
    // A soldier whose health record (on the object or above it) has health left, or a zombie
    // whose damage record has hit points left.
    static bool IsAlive(const engine::GameObject& part);
    // A fighter on the player's side: its team is the player's team (`player`, the player's target
    // record) or one of the player's allies. Nobody is without the player's record.
    static bool IsPlayersTeamMate(const engine::GameObject& part, const TargetScript* player);
    // The object of the fighter the part belongs to (the one holding its health record), or
    // nullptr for scenery.
    static engine::GameObject* FighterOf(const engine::GameObject& part);
    // Whether a collider of the fighter may come within `radius` of the segment from `from` to
    // `to`, judged by the boxes the physics queries see (so never false when a sphere swept along
    // the segment could touch one): a cheap, sure test before such a sweep.
    static bool HasPartNear(const engine::GameObject& fighter, const glm::vec3& from, const glm::vec3& to,
                            float radius);
};

} // namespace game
