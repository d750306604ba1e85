#include "game/effects/GrenadeObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void GrenadeObject::OnEnable() { startTime = engine::Time::time(); }

void GrenadeObject::OnCollisionEnter(const engine::Collision& collision)
{
    // Landing on scenery stops it dead instead of rolling away from where it was thrown.
    if (!collision.gameObject || collision.gameObject->layer() != 0) return;
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetVelocity(glm::vec3(0.0f));
}

void GrenadeObject::Describe(engine::FieldList<GrenadeObject> fields)
{
    fields.Field("fuseTimeAmt", &GrenadeObject::fuseTimeAmt);
}

} // namespace game
