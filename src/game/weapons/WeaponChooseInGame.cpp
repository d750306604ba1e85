#include "game/weapons/WeaponChooseInGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"
#include "game/archive/ArchiveData.h"
#include "game/player/InputControl.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

namespace game {

void WeaponChooseInGame::Start()
{
    if (!playerWeapons) playerWeapons = engine::GameObject::FindObjectOfType<PlayerWeapons>(true);
}

void WeaponChooseInGame::ChooseWeapon(int id)
{
    PlayerWeapons* inventory = playerWeapons.get();
    if (!inventory) return;
    if (refreshOwnership) inventory->RefreshWeaponOwn(0);
    const WeaponBehavior* weapon = inventory->WeaponAt(id);
    if (!weapon) {
        engine::Log::Error("WeaponChooseInGame '{}': weapon id {} is not in the player's weapon order",
                           gameObject().name(), id);
        return;
    }
    if (!weapon->haveWeapon) return;
    inventory->pullGrenadeState = false;
    if (auto* input = engine::GameObject::FindObjectOfType<InputControl>()) input->grenadeHold = false;
    inventory->StartSelectWeapon(id);
    ArchiveData::GetInstance().SetFirstWeaponIndex(id);
    gameObject().SetActive(false);
}

void WeaponChooseInGame::Describe(engine::FieldList<WeaponChooseInGame> fields)
{
    fields.Field("refreshOwnership", &WeaponChooseInGame::refreshOwnership)
        .Field("playerWeapons", &WeaponChooseInGame::playerWeapons);
}

} // namespace game
