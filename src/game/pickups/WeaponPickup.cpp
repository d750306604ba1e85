#include "game/pickups/WeaponPickup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"

namespace game {

void WeaponPickup::DestroyWeapon(float waitTime)
{
    StartRoutine("DestroyWeapon", DestroyAfter(waitTime));
}

engine::Routine WeaponPickup::DestroyAfter(float waitTime)
{
    startTime = engine::Time::time();
    while (engine::Time::time() <= startTime + waitTime) co_await engine::NextFrame();
    engine::Object::Destroy(&gameObject());
}

void WeaponPickup::Describe(engine::FieldList<WeaponPickup> fields)
{
    fields.Field("weaponNumber", &WeaponPickup::weaponNumber).Field("removeOnUse", &WeaponPickup::removeOnUse);
}

} // namespace game
