#include "game/enemies/CharacterDamage.h"

#include "engine/audio/AudioClipCodec.h"
#include "engine/data/FieldCodec.h"

#include <algorithm>

namespace game {

void CharacterDamage::Awake()
{
    myTransform = &transform();
}

void CharacterDamage::OnEnable()
{
    initialHitPoints = hitPoints;
}

void CharacterDamage::Update()
{
}

void CharacterDamage::ApplyDamage(float damage, const glm::vec3& attackDir, const glm::vec3& attackerPos,
                                  engine::Transform*, bool, bool isExplosion, engine::Rigidbody*, float)
{
    if (hitPoints <= 0.0f) return;
    hitPoints -= damage;
    if (hitPoints <= 0.0f) hitPoints = 0.0f;
    attackerPos2 = attackerPos;
    attackDir2 = attackDir;
    explosionCheck = isExplosion;
}

float CharacterDamage::GetNowHpPercent() const
{
    if (initialHitPoints <= 0.0f) return 0.0f;
    return std::max(hitPoints / initialHitPoints * 100.0f, 0.0f);
}

void CharacterDamage::UpdateAddHP(float hp)
{
    hitPoints += hp;
    initialHitPoints = hitPoints;
}

void CharacterDamage::Die()
{
}

void CharacterDamage::RagDollDie(engine::Rigidbody*, float)
{
}

void CharacterDamage::Describe(engine::FieldList<CharacterDamage> fields)
{
    fields.Field("hitPoints", &CharacterDamage::hitPoints).Field("attackForce", &CharacterDamage::attackForce);
}

} // namespace game
