#include "game/effects/WeaponEffects.h"

#include "engine/data/FieldCodec.h"

namespace game {

bool WeaponEffects::ImpactEffects(engine::Collider*, const glm::vec3&, bool, bool, const glm::vec3&) { return true; }

void WeaponEffects::BulletMarks(const engine::RaycastHit&, bool) {}

void WeaponEffects::BulletTracers(const glm::vec3&, const glm::vec3&, float, float, bool) {}

void WeaponEffects::Describe(engine::FieldList<WeaponEffects>) {}

} // namespace game
