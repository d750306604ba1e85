/*
 * Sets off one blast at the object's position. Explode gathers what the radius reaches, with a
 * damage amount for each collider, then strikes, pushes and shows the effect from the same lifted
 * centre, and finally schedules the object's own removal.
 */
#include "game/agents/ExplosionScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/effects/ExplosionBlast.h"
#include "game/effects/WeaponEffects.h"

namespace game {

namespace {
// The centre is lifted off the floor it lies on, so that the floor does not shield everything.
constexpr float kCentreLift = 0.1f;
} // namespace

void ExplosionScript::Explode(int attackerId)
{
    targetId = attackerId;
    const glm::vec3 centre = glm::vec3(transform().position()) + glm::vec3(0.0f, kCentreLift, 0.0f);
    const BlastReach reach = ExplosionBlast::Gather(
        centre, explosionRadius, blastMask, gameObject(), [&](const engine::Collider& collider) {
            engine::RaycastHit hit;
            // A line that meets the collider itself is not shielded. This matters because the
            // default masks share layers 0 and 1, so a crate there would otherwise shield itself
            // from the blast. Damage is all or nothing, with no falloff by distance.
            const bool shielded = engine::Physics::Linecast(centre, collider.transform().position(), hit, coverMask) &&
                                  hit.collider != &collider;
            return shielded ? 0.0f : damage;
        });
    ExplosionBlast::Strike(reach, BlastSource{centre, nullptr, targetId});
    ExplosionBlast::Push(reach, explosionPower, centre, explosionRadius);
    if (effect) WeaponEffects::PlayEffectAt(*effect, centre);
    engine::Object::Destroy(&gameObject(), explosionTime);
}

void ExplosionScript::Describe(engine::FieldList<ExplosionScript> fields)
{
    // targetId is not listed here; Explode sets it for each blast.
    fields.Field("explosionRadius", &ExplosionScript::explosionRadius)
        .Field("explosionPower", &ExplosionScript::explosionPower)
        .Field("upwardsPower", &ExplosionScript::upwardsPower)
        .Field("damage", &ExplosionScript::damage)
        .Field("explosionTime", &ExplosionScript::explosionTime)
        .Field("coverMask", &ExplosionScript::coverMask)
        .Field("blastMask", &ExplosionScript::blastMask)
        .Field("effect", &ExplosionScript::effect);
}

} // namespace game
