/*
 * Turns a hit on one body part into damage for the whole agent. The overloads of Damage and
 * ApplyDamage meet in the three-argument Damage, which scales the hit, adds it to this frame's sum
 * and passes it to the health record. The ones with a force also push the part's body one frame
 * later.
 */
#include "game/enemies/HitBox.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/HealthScript.h"

namespace game {

void HitBox::Awake()
{
    myRigidBody = GetComponent<engine::Rigidbody>();
    // A negative multiplier would heal the agent with every hit.
    if (damageMultiplyer < 0.0f) {
        engine::Log::Error("HitBox on '{}': damageMultiplyer {} is below 0, 0 is used", name(), damageMultiplyer);
        damageMultiplyer = 0.0f;
    }
}

float HitBox::damageTakenThisFrame() const
{
    // A sum from an older frame reads as 0, so nothing has to reset it.
    return frameOfDamage_ == engine::Time::frameCount() ? damageThisFrame_ : 0.0f;
}

void HitBox::Damage(float damage, int targetId, KillType killType)
{
    if (!myScript) return;
    // With a multiplier of 3 a hit of 20 arrives as 60, and isHead reports a head hit.
    const float multiplied = damage * damageMultiplyer;
    if (frameOfDamage_ != engine::Time::frameCount()) {
        frameOfDamage_ = engine::Time::frameCount();
        damageThisFrame_ = 0.0f;
    }
    // Counts what was dealt to the part, even if the health record then ignores it.
    damageThisFrame_ += multiplied;
    myScript->Damage(multiplied, targetId, killType, isHead());
}

void HitBox::Damage(float damage, float force, const glm::vec3& dir, int targetId, KillType killType)
{
    Damage(damage, targetId, killType);
    // The push waits a frame so that a killing hit has loosened the ragdoll before it lands.
    if (myScript && myRigidBody && gameObject().activeInHierarchy())
        StartRoutine("PushNextFrame", PushNextFrame(dir * force));
}

void HitBox::ApplyDamage(float damage, int targetId)
{
    Damage(damage, targetId, KillType::ShotGun);
}

void HitBox::ApplyDamage(float damage, float force, const glm::vec3& dir, int targetId)
{
    Damage(damage, force, dir, targetId, KillType::ShotGun);
}

void HitBox::SingleHitBoxDamage(float damage, int targetId)
{
    if (!myScript) return;
    // The blast path passes the damage unscaled, so the part it strikes makes no difference; the
    // fallback also reports no head hit.
    if (canDoSingleHealthBoxDamage)
        myScript->SingleHitBoxDamage(damage, targetId);
    else
        myScript->Damage(damage, targetId, KillType::ShotGun, false);
}

engine::Routine HitBox::PushNextFrame(glm::vec3 impulse)
{
    co_await engine::NextFrame();
    // Checked again because the body may have been destroyed during the wait.
    if (myRigidBody) myRigidBody->AddForce(impulse, engine::ForceMode::Impulse);
}

void HitBox::Describe(engine::FieldList<HitBox> fields)
{
    fields.Field("damageMultiplyer", &HitBox::damageMultiplyer)
        .Field("myScript", &HitBox::myScript)
        .Field("canDoSingleHealthBoxDamage", &HitBox::canDoSingleHealthBoxDamage);
}

} // namespace game
