/*
 * Hurts the player or an enemy for as long as they stay in the trigger, with a pause between hits.
 * One timer serves the whole zone, so a hit on one occupant holds off hits on the others too.
 */
#include "game/effects/DamageZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Collider.h"
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/KillType.h"
#include "game/player/FPSPlayer.h"

namespace game {

namespace {
constexpr int kEnemyLayer = 13;
}

void DamageZone::Start()
{
    if (!FPSPlayerComponent) FPSPlayerComponent = engine::GameObject::FindObjectOfType<FPSPlayer>();
}

void DamageZone::OnTriggerStay(engine::Collider& other)
{
    const float now = engine::Time::time();
    // With a delay of 1, a hit at 10.0 blocks further ones up to and including 11.0.
    if (now <= damageTime) return;
    engine::GameObject& occupant = other.gameObject();
    if (occupant.CompareTag("Player")) {
        FPSPlayer* player = occupant.GetComponentInParent<FPSPlayer>();
        // Falls back on the player found at start when the tagged collider has none on itself or
        // above it.
        if (!player) player = FPSPlayerComponent.get();
        if (!player) return;
        player->ApplyDamage(damage, -1, nullptr, false, KillType::ShotGun);
        damageTime = now + delay;
    } else if (occupant.layer() == kEnemyLayer) {
        auto* record = occupant.GetComponent<CharacterDamage>();
        // Leaves before the timer is set, so an occupant that cannot be hurt does not use up the
        // turn.
        if (!record) return;
        record->ApplyDamage(damage, glm::vec3(0.0f), transform().position(), nullptr, false, false, nullptr, 0.0f);
        damageTime = now + delay;
    }
}

void DamageZone::Describe(engine::FieldList<DamageZone> fields)
{
    fields.Field("damage", &DamageZone::damage).Field("delay", &DamageZone::delay);
}

} // namespace game
