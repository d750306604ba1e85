/*
 * Turns hits on single limbs into damage on one shared health record, reached through the AI found
 * in a parent. Hits by others pass through unscaled, while the player's go through the talent
 * bonuses and then the limb's multiplier. Health is compared before and after the call, so that a
 * killing headshot can set off its sound, slow motion and HUD event. Collisions are handled apart
 * from damage: a living limb stops colliding with a dead one at first contact.
 */
#include "game/enemies/LocationDamage.h"

#include "engine/audio/AudioClipCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/DamageTalents.h"
#include "game/enemies/PlayAudioAtPos.h"
#include "game/hud/SimpleHUD.h"
#include "game/player/FPSPlayer.h"
#include "game/zombies/AI.h"

namespace game {

void LocationDamage::Awake()
{
    myTransform = &transform();
    if (!thisRigidBody) thisRigidBody = GetComponent<engine::Rigidbody>();
    if (!AIComponent) AIComponent = GetComponentInParent<AI>();
    // A negative multiplier would heal the zombie with every hit of the player.
    if (damageMultiplier < 0.0f) {
        engine::Log::Error("LocationDamage on '{}': damageMultiplier {} is below 0, 0 is used", name(), damageMultiplier);
        damageMultiplier = 0.0f;
    }
}

void LocationDamage::OnCollisionEnter(const engine::Collision& collision)
{
    // Live zombies walk through the limbs of dead ones.
    if (!AIComponent || !AIComponent->enabled() || !collision.gameObject) return;
    // An enabled AI marks the living side and a disabled one the dead side. Two living zombies
    // therefore keep colliding, and only the living limb's callback switches the pair off.
    const LocationDamage* other = collision.gameObject->GetComponent<LocationDamage>();
    if (!other || !other->AIComponent || other->AIComponent->enabled()) return;
    const engine::Collider* mine = GetComponent<engine::Collider>();
    if (mine && collision.collider) engine::Physics::IgnoreCollision(*mine, *collision.collider);
}

void LocationDamage::ApplyDamage(float damage, const glm::vec3& attackDir, const glm::vec3& attackerPos,
                                 engine::Transform* attacker, bool isPlayer, bool isExplosion)
{
    if (!AIComponent || !AIComponent->CharacterDamageComponent) return;
    CharacterDamage& record = *AIComponent->CharacterDamageComponent;
    // The limb's multiplier and the talents are skipped here, so a hit that is not the player's
    // does the same damage on the head as on a leg.
    if (!isPlayer) {
        record.ApplyDamage(damage, attackDir, attackerPos, attacker, false, isExplosion, thisRigidBody.get(),
                           damageForce);
        return;
    }
    // The player's talents act before the limb's multiplier.
    if (damageMultiplier > 1.0f && !isExplosion) damage = DamageTalents::HeadShot(damage);
    // Explosions skip both talents but still take the multiplier below: a blast of 50 on a limb
    // with multiplier 2 passes on 100.
    if (!isExplosion) damage = DamageTalents::Critical(damage);
    // This must be read before the call below, which may bring hitPoints to 0. Otherwise a hit on
    // a corpse's head would look like a kill.
    const bool wasAlive = record.hitPoints > 0.0f;
    record.ApplyDamage(damage * damageMultiplier, attackDir, attackerPos, attacker, true, isExplosion,
                       thisRigidBody.get(), damageForce);
    // A headshot is the player's own killing hit on the head, counted once per zombie.
    if (headShot && !headShotState && wasAlive && record.hitPoints <= 0.0f && !isExplosion) {
        PlayAudioAtPos::PlayClipAt(headShot, transform().position(), 1.0f, 0.0f, 1.0f, 1.0f, 500.0f);
        if (engine::Random::value() < sloMoKillChance && AIComponent->playerObj)
            if (FPSPlayer* vitals = AIComponent->playerObj->GetComponent<FPSPlayer>()) vitals->ActivateBulletTime(sloMoTime);
        headShotState = true;
        if (SimpleHUD* hud = SimpleHUD::Instance()) hud->HeadShootEvent();
    }
}

void LocationDamage::Describe(engine::FieldList<LocationDamage> fields)
{
    fields.Field("AIComponent", &LocationDamage::AIComponent)
        .Field("damageMultiplier", &LocationDamage::damageMultiplier)
        .Field("damageForce", &LocationDamage::damageForce)
        .Field("headShot", &LocationDamage::headShot)
        .Field("sloMoKillChance", &LocationDamage::sloMoKillChance)
        .Field("sloMoTime", &LocationDamage::sloMoTime);
}

} // namespace game
