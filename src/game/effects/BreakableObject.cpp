#include "game/effects/BreakableObject.h"

#include "engine/data/FieldCodec.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void BreakableObject::ApplyDamage(float damage)
{
    hitPoints -= damage;
    if (hitPoints > 0.0f || broken) return;
    if (auto* mesh = GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    broken = true;
}

void BreakableObject::Describe(engine::FieldList<BreakableObject> fields)
{
    fields.Field("hitPoints", &BreakableObject::hitPoints);
}

} // namespace game
