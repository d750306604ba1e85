#include "game/effects/GrenadeObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/effects/ExplosiveObject.h"

namespace game {

void GrenadeObject::Awake()
{
    if (!ExplosiveObjectComponent) ExplosiveObjectComponent = GetComponent<ExplosiveObject>();
    if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody>();
}

void GrenadeObject::OnEnable() { startTime = engine::Time::time(); }

void GrenadeObject::Update()
{
    // The explosive ignores this once it is going off, so it explodes once.
    if (ExplosiveObjectComponent && engine::Time::time() > startTime + fuseTimeAmt)
        ExplosiveObjectComponent->ApplyDamage(ExplosiveObjectComponent->hitPoints + 1.0f);
}

void GrenadeObject::OnCollisionEnter(const engine::Collision& collision)
{
    // Landing on scenery stops it dead instead of rolling away from where it was thrown.
    if (!collision.gameObject || collision.gameObject->layer() != 0) return;
    if (_rigidbody) _rigidbody->SetVelocity(glm::vec3(0.0f));
}

void GrenadeObject::Describe(engine::FieldList<GrenadeObject> fields)
{
    fields.Field("fuseTimeAmt", &GrenadeObject::fuseTimeAmt);
}

} // namespace game
