/*
 * Publishes the match's GameManager through Instance and switches the weapon choice panel, which
 * starts closed each time the component is enabled.
 */
#include "game/match/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "game/frontend/AudioManager.h"
#include "game/weapons/WeaponChooseInGame.h"

namespace game {

void GameManager::Awake()
{
    Instance = this;
}

void GameManager::OnEnable()
{
    ShowWeaponChooseInGame(false);
    // The lobby's music does not play on into the match.
    if (AudioManager* audio = AudioManager::Instance()) audio->StopPlayGameingMusic();
}

void GameManager::OnDestroy()
{
    // A newer manager may already have replaced this one.
    if (Instance == this) Instance = nullptr;
}

// The flag follows the request even without a panel; the list is refreshed on closing as well as
// on opening.
void GameManager::ShowWeaponChooseInGame(bool isShow)
{
    isShowWeaponChoosePlane = isShow;
    if (!weaponChooseInGame) return;
    weaponChooseInGame->gameObject().SetActive(isShow);
    weaponChooseInGame->UpdateWeaponListInfos();
}

void GameManager::Describe(engine::FieldList<GameManager> fields)
{
    fields.Field("weaponChooseInGame", &GameManager::weaponChooseInGame);
}

} // namespace game
