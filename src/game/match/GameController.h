#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"
#include "engine/data/Prefab.h"
#include "game/enemies/KillType.h"
#include "game/match/GameStatu.h"
#include "game/match/PlayerData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Transform;
} // namespace engine

namespace game {

class FPSPlayer;

// The battle controller, for team battles and free-for-all: picks the computer fighters and
// their names, places everyone, brings the dead back, keeps the scoreboard and the clock, decides
// the end and plays the end sequence into the results panel. Its presence in a scene is what tells
// other parts that a battle is running.
class GameController : public engine::Behaviour {
public:
    static inline GameController* instance = nullptr;

    // A dead computer fighter comes back this long after its death.
    static constexpr float kRespawnDelay = 5.0f;
    // The computer fighters appear this long after the start.
    static constexpr float kFirstSpawnDelay = 2.0f;
    // A returning player cannot be hurt for this long.
    static constexpr float kGodModeLength = 3.0f;
    // The kill that wins a free-for-all plays this long in slow motion.
    static constexpr float kWinningKillSlowMotion = 0.9f;
    // Stored wins from which every created fighter gets stronger, and the most it gets.
    static constexpr int kFirstHarderLevel = 6;
    static constexpr float kMaxBonus = 100.0f;

    // Scene configuration.
    std::int32_t teamNum = 8;
    std::int32_t soloNum = 6;
    std::int32_t totalGameTime = 90;
    engine::Ref<FPSPlayer> m_Player;
    std::vector<engine::Prefab> soloObjects;
    // Each side array holds two halves; the player's character decides which half each side uses.
    std::vector<engine::Prefab> allTeamGoodList;
    std::vector<engine::Prefab> allTeamBadList;
    std::vector<engine::Ref<engine::Transform>> teamSpawnPosition;
    std::vector<engine::Ref<engine::Transform>> soloSpawnPosition;
    engine::Ref<engine::GameObject> rt_Finish;
    std::shared_ptr<const engine::AudioClip> ac_Start;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioSource> bgMusicSource;
    float enemyHealthAdd = 10.0f;
    float enemyShieldAdd = 10.0f;
    // Battles won that this match is played at instead of the stored ones, for runs that must
    // leave the player's record alone (set before the match starts).
    std::optional<int> levelOverride;

    // Match state.
    std::vector<std::string> botNameList;
    bool IsTeamMode = true;
    std::vector<PlayerData> all_players;
    std::vector<engine::Prefab> teamGoodList;
    std::vector<engine::Prefab> teamBadList;
    // One template per computer fighter: entry id - 1.
    std::vector<engine::Prefab> nowObjects;
    std::vector<engine::Ref<engine::Transform>> spawnPosition;
    std::int32_t timeLeft = 0;
    float gameTimeTicket = 0.0f;
    std::int32_t team1Kills = 0;
    std::int32_t team2Kills = 0;
    GameStatu curStatu = GameStatu::NONE;
    std::int32_t randomPlayerPosition = 0;
    std::vector<PlayerData> team1Info;
    std::vector<PlayerData> team2Info;
    std::vector<PlayerData> soloInfo;
    // The finish routine has run to its end: results shown and the match counted.
    bool finishStepDone = false;

    GameStatu CurState() const { return curStatu; }
    float EnemyHealthAdd() const { return enemyHealthAdd; }

    // The bonuses of every created fighter for a number of stored wins, never below the configured ones.
    static float HealthBonusForLevel(int level, float configured);
    static float ShieldBonusForLevel(int level, float configured);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Every fighter's death, the player's (DierId 0) included; killerId -1 when nobody killed it.
    virtual void OnEnemyDeath(int DierId, int killerId, KillType killType);
    // Brings the revived player back at a point of its side under a short protection.
    void RespawnPlayer();
    void ClosePlayerGodMode();
    // Places every computer fighter for the first time.
    void SpawnEnemy();
    void RespawnEnemy(int id);

    // Seconds left on the clock, never below 0.
    std::int32_t GetTimeLeft() const;
    // The fighters of the player's side, of the enemy side, or all of them, most kills first.
    const std::vector<PlayerData>& GetTeam1Info();
    const std::vector<PlayerData>& GetTeam2Info();
    const std::vector<PlayerData>& GetSoloInfo();
    // No fighter has more kills than the player.
    bool IsMaxKiller() const;
    // The player's kill that wins a free-for-all is under way.
    bool SlowDownTimesForWin() const;
    // Whether the fighter of this identifier, or this body (named by its identifier), is one the
    // player has to fight: in a team battle the enemy side, in a free-for-all everybody else.
    bool IsEnemyOfPlayer(int fighterId) const;
    bool IsEnemyOfPlayer(const engine::GameObject& fighter) const;
    // The players' side holds identifiers below this.
    int SideSplit() const;
    // A computer fighter's display name.
    std::string GotRandomName() const;

    static void Describe(engine::FieldList<GameController> fields);

private:
    void ChooseFighterTemplates();
    void PlacePlayer();
    void ApplyLevelBonus();
    // The range [first, last) of spawnPosition that serves the fighter's side.
    std::pair<int, int> SpawnRange(int id) const;
    engine::GameObject* CreateFighter(int id, int spawnIndex);
    PlayerData* Record(int id);
    int HighestKills() const;
    void CheckGameStatu();
    void GameTimeCounter();
    void EndMatch(bool success);
    void FillInfo(std::vector<PlayerData>& info, int first, int last) const;

    engine::Routine SpawnFirstFighters();
    engine::Routine RespawnAfterDelay(int id);
    // Turns the player's view to the spawn point's heading once the body has been moved there.
    engine::Routine TurnPlayer(engine::Ref<engine::Transform> spawn);
    engine::Routine ReturnPlayer(engine::Ref<engine::Transform> spawn);
    engine::Routine OnFinishStep(bool success);
    void OnMusicChanged();

    bool subscribed_ = false;
};

} // namespace game
