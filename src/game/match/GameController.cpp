#include "game/match/GameController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"
#include "game/enemies/TargetScript.h"
#include "game/match/GameConfig.h"
#include "game/player/FPSPlayer.h"

#include <algorithm>

namespace {

constexpr float returnDelay = 0.1f;
// How long a returning player cannot be hurt.
constexpr float godModeLength = 3.0f;

} // namespace

namespace game {

void GameController::Awake()
{
    instance = this;
    // Every fighter has its record at the position of its identifier.
    all_players.resize(static_cast<std::size_t>(std::max(GameConfig::currentPlayerCount, 0)));
    for (std::size_t i = 0; i < all_players.size(); ++i) all_players[i].id = static_cast<std::int32_t>(i);
}

void GameController::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

PlayerData* GameController::Record(int id)
{
    if (id < 0 || id >= static_cast<int>(all_players.size())) {
        engine::Log::Error("GameController: fighter {} has no record (fighters 0 to {})", id,
                           static_cast<int>(all_players.size()) - 1);
        return nullptr;
    }
    return &all_players[static_cast<std::size_t>(id)];
}

void GameController::OnEnemyDeath(int DierId, int killerId, KillType)
{
    // A death without an attacker (a fall) scores nothing.
    if (killerId == -1) return;
    if (IsTeamMode) {
        if (DierId >= GameConfig::currentPlayerCount / 2)
            ++team1Kills;
        else
            ++team2Kills;
    }
    if (PlayerData* dier = Record(DierId)) ++dier->deaths;
    if (PlayerData* killer = Record(killerId)) ++killer->kills;
    if (!IsTeamMode && !all_players.empty()) {
        team1Kills = all_players.front().kills;
        team2Kills = std::max_element(all_players.begin(), all_players.end(), [](const auto& a, const auto& b) {
                         return a.kills < b.kills;
                     })->kills;
    }
}

namespace {

std::vector<PlayerData> MostKillsFirst(std::vector<PlayerData> records)
{
    std::sort(records.begin(), records.end(), [](const PlayerData& a, const PlayerData& b) { return a.kills > b.kills; });
    return records;
}

} // namespace

std::vector<PlayerData> GameController::GetTeam1Info() const
{
    const auto half = std::min(all_players.size(), static_cast<std::size_t>(std::max(GameConfig::currentPlayerCount / 2, 0)));
    return MostKillsFirst({all_players.begin(), all_players.begin() + static_cast<std::ptrdiff_t>(half)});
}

std::vector<PlayerData> GameController::GetTeam2Info() const
{
    const auto half = std::min(all_players.size(), static_cast<std::size_t>(std::max(GameConfig::currentPlayerCount / 2, 0)));
    return MostKillsFirst({all_players.begin() + static_cast<std::ptrdiff_t>(half), all_players.end()});
}

std::vector<PlayerData> GameController::GetSoloInfo() const
{
    return MostKillsFirst(all_players);
}

void GameController::RespawnPlayer()
{
    if (curStatu != GameStatu::INGAME || !m_Player) return;
    StartRoutine("ReturnPlayer", ReturnPlayer());
}

engine::Routine GameController::ReturnPlayer()
{
    co_await engine::Wait(returnDelay);
    if (!m_Player) co_return;
    m_Player->gameObject().SetActive(true);
    if (auto* target = m_Player->GetComponent<TargetScript>()) target->RegisterThisTargetFromPLay();
    m_Player->isGodMode = true;
    co_await engine::Wait(godModeLength);
    ClosePlayerGodMode();
}

void GameController::ClosePlayerGodMode()
{
    if (m_Player) m_Player->isGodMode = false;
}

void GameController::Describe(engine::FieldList<GameController> fields)
{
    fields.Field("IsTeamMode", &GameController::IsTeamMode)
        .Field("enemyHealthAdd", &GameController::enemyHealthAdd)
        .Field("enemyShieldAdd", &GameController::enemyShieldAdd);
}

} // namespace game
