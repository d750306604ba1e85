#include "game/zombies/AI.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/FieldCodec.h"
#include "game/enemies/CharacterDamage.h"
#include "game/zombies/NPCAttack.h"
#include "game/zombies/NPCRegistry.h"

namespace game {

void AI::Awake()
{
    if (!CharacterDamageComponent) CharacterDamageComponent = GetComponent<CharacterDamage>();
    if (!NPCAttackComponent) NPCAttackComponent = GetComponentInChildren<NPCAttack>();
}

void AI::OnEnable()
{
    if (!playerObj) playerObj = engine::GameObject::FindWithTag("Player");
    if (NPCRegistry* registry = NPCRegistry::Find()) registry->Register(this);
}

void AI::Describe(engine::FieldList<AI> fields)
{
    fields.Field("factionNum", &AI::factionNum)
        .Field("huntPlayer", &AI::huntPlayer)
        .Field("ignoreFriendlyFire", &AI::ignoreFriendlyFire)
        .Field("needBlast", &AI::needBlast)
        .Field("eyeHeight", &AI::eyeHeight)
        .Field("firstWaypoint", &AI::firstWaypoint)
        .Field("NPCAttackComponent", &AI::NPCAttackComponent)
        .Field("vocalFx", &AI::vocalFx);
}

} // namespace game
