#include "game/enemies/LocationDamage.h"

#include "engine/audio/AudioClipCodec.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void LocationDamage::Awake()
{
    myTransform = &transform();
    thisRigidBody = GetComponent<engine::Rigidbody>();
}

void LocationDamage::OnCollisionEnter(const engine::Collision&)
{
}

void LocationDamage::ApplyDamage(float, const glm::vec3&, const glm::vec3&, engine::Transform*, bool, bool)
{
}

void LocationDamage::Describe(engine::FieldList<LocationDamage> fields)
{
    fields.Field("damageMultiplier", &LocationDamage::damageMultiplier)
        .Field("damageForce", &LocationDamage::damageForce)
        .Field("headShot", &LocationDamage::headShot)
        .Field("sloMoKillChance", &LocationDamage::sloMoKillChance)
        .Field("sloMoTime", &LocationDamage::sloMoTime);
}

} // namespace game
