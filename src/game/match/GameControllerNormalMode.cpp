#include "game/match/GameControllerNormalMode.h"

#include "engine/core/GameObject.h"
#include "engine/audio/AudioClipCodec.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/FieldCodec.h"
#include "game/enemies/TargetScript.h"
#include "game/player/FPSPlayer.h"

namespace game {

void GameControllerNormalMode::RespawnPlayer()
{
    if (!m_Player) return;
    m_Player->gameObject().SetActive(true);
    if (auto* target = m_Player->GetComponent<TargetScript>()) target->RegisterThisTargetFromPLay();
}

void GameControllerNormalMode::Awake()
{
    instance = this;
}

void GameControllerNormalMode::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

void GameControllerNormalMode::OnEnemyDeath()
{
    // Topping the wave up again is the spawner's work; without enemy templates nothing is created.
    ++enemyDeathCounter;
    --livePeople;
}

void GameControllerNormalMode::Describe(engine::FieldList<GameControllerNormalMode> fields)
{
    fields.Field("isZombieMode", &GameControllerNormalMode::isZombieMode)
        .Field("m_Player", &GameControllerNormalMode::m_Player)
        .Field("enemiesObjects", &GameControllerNormalMode::enemiesObjects)
        .Field("enemiesSpwanPosition", &GameControllerNormalMode::enemiesSpwanPosition)
        .Field("playerSpawnPosition", &GameControllerNormalMode::playerSpawnPosition)
        .Field("rt_Finish", &GameControllerNormalMode::rt_Finish)
        .Field("ac_Start", &GameControllerNormalMode::ac_Start)
        .Field("audioSource", &GameControllerNormalMode::audioSource)
        .Field("bgMusicSource", &GameControllerNormalMode::bgMusicSource);
}

} // namespace game
