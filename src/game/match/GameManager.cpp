#include "game/match/GameManager.h"

namespace game {

void GameManager::Awake()
{
    Instance = this;
}

void GameManager::OnDestroy()
{
    if (Instance == this) Instance = nullptr;
}

} // namespace game
