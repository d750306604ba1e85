#include "game/effects/WeaponEffects.h"

#include "engine/data/FieldCodec.h"
#include "engine/render/ParticleSystem.h"

namespace game {

bool WeaponEffects::ImpactEffects(engine::Collider*, const glm::vec3&, bool, bool, const glm::vec3&) { return true; }

void WeaponEffects::BulletMarks(const engine::RaycastHit&, bool) {}

void WeaponEffects::BulletTracers(const glm::vec3&, const glm::vec3&, float, float, bool) {}

void WeaponEffects::ZombieExplosionEffect(const glm::vec3& position)
{
    if (!zombieExplosion) return;
    engine::Transform& blast = zombieExplosion->transform();
    blast.SetPosition(position);
    for (int i = 0; i < blast.childCount(); ++i)
        if (auto* particles = blast.GetChild(i)->GetComponent<engine::ParticleSystem>()) particles->Play();
}

void WeaponEffects::Describe(engine::FieldList<WeaponEffects> fields)
{
    fields.Field("zombieExplosion", &WeaponEffects::zombieExplosion);
}

} // namespace game
