#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"
#include "game/enemies/KillType.h"
#include "game/match/GameStatu.h"
#include "game/match/PlayerData.h"

#include <cstdint>
#include <vector>

namespace game {

class FPSPlayer;

// The team-battle and free-for-all controller: keeps every fighter's kills and deaths and the
// side totals. Its presence in a scene is what tells other parts that a battle is running.
class GameController : public engine::Behaviour {
public:
    static inline GameController* instance = nullptr;

    bool IsTeamMode = true;
    std::vector<PlayerData> all_players;
    std::int32_t team1Kills = 0;
    std::int32_t team2Kills = 0;
    // Whole seconds of the battle still to play.
    std::int32_t timeLeft = 0;
    GameStatu curStatu = GameStatu::NONE;
    engine::Ref<FPSPlayer> m_Player;
    float enemyHealthAdd = 10.0f;
    float enemyShieldAdd = 10.0f;

    GameStatu CurState() const { return curStatu; }
    std::int32_t GetTimeLeft() const { return timeLeft > 0 ? timeLeft : 0; }
    // The records of the player's side, of the enemy side and of everyone, most kills first.
    std::vector<PlayerData> GetTeam1Info() const;
    std::vector<PlayerData> GetTeam2Info() const;
    std::vector<PlayerData> GetSoloInfo() const;
    float EnemyHealthAdd() const { return enemyHealthAdd; }

    void Awake() override;
    void OnDestroy() override;

    virtual void OnEnemyDeath(int DierId, int killerId, KillType killType);
    // Brings the revived player back under a short protection.
    void RespawnPlayer();
    void ClosePlayerGodMode();

    static void Describe(engine::FieldList<GameController> fields);

private:
    PlayerData* Record(int id);
    engine::Routine ReturnPlayer();
};

} // namespace game
