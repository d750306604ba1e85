#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/data/Prefab.h"

namespace game {

// A soldier agent's grenade: thrown on a high arc at a point (or dropped), it warns the fighters
// near it from its first second on and goes off after three, in the thrower's name.
class GrenadeScript : public engine::Behaviour {
public:
    float timeTilExplode = 3.0f;
    float warningRadius = 7.0f;
    float timeUntilWarningCanBeGiven = 1.0f;
    float runAwayBuffer = 3.0f;
    engine::Prefab explosion;
    int targetId = -1;

    static constexpr const char* kNoExplosionWarning = "No explosion object assigned to grenade!";

    void Start() override;

    // Throws it at the point: pitched up 45 degrees, fast enough to land there.
    void SetTarget(const glm::vec3& position);
    void DropGrenade() {}

    // The speed that carries a 45-degree throw from `from` to `to` under `gravity`; when no such
    // throw exists (no gravity, a target straight above or too high) a direct lob's speed, so
    // that the result is always a finite, positive number.
    static float ThrowSpeed(const glm::vec3& from, const glm::vec3& to, float gravity);
    // The direction of the throw: 45 degrees up toward the target, or straight at it for a lob.
    static glm::vec3 ThrowDirection(const glm::vec3& from, const glm::vec3& to, float gravity);

    static void Describe(engine::FieldList<GrenadeScript> fields);

private:
    engine::Routine Fuse();
    void WarnFighters();
};

} // namespace game
