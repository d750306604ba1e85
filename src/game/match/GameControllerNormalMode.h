#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"
#include "engine/data/Prefab.h"
#include "game/match/GameStatu.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Transform;
} // namespace engine

namespace game {

class FPSPlayer;

// The solo wave controller: places the player, lets the level's enemies in a few at a time,
// counts their deaths, ends the match when all are dead or the player is, and stores progress.
class GameControllerNormalMode : public engine::Behaviour {
public:
    static inline GameControllerNormalMode* instance = nullptr;

    // The first enemies come in this long after the start.
    static constexpr float kFirstWaveDelay = 4.0f;
    // A spawn-point search gives up after this many candidates.
    static constexpr int kMaxSpawnCandidates = 1000;
    static constexpr const char* kPassLevelFlag = "FirebasePassLevel";
    static constexpr const char* kPassLevelEvent = "PassLevel_5";

    // Scene configuration.
    bool isZombieMode = false;
    engine::Ref<FPSPlayer> m_Player;
    std::vector<engine::Prefab> enemiesObjects;
    std::vector<engine::Ref<engine::Transform>> enemiesSpwanPosition;
    std::vector<engine::Ref<engine::Transform>> playerSpawnPosition;
    engine::Ref<engine::GameObject> rt_Finish;
    std::shared_ptr<const engine::AudioClip> ac_Start;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioSource> bgMusicSource;

    GameStatu curStatu = GameStatu::NONE;
    int level = 0;
    int enemiesCount = 0;
    float enemyHealthAdd = 0.0f;
    int eachPerEnemy = 0;
    int enemyGenerated = 0;
    int alreadySpawnEnemyCount = 0;
    int enemyDeathCounter = 0;
    int livePeople = 0;
    // Enemies created at each entry of enemiesSpwanPosition this match.
    std::vector<int> unusedT;
    // The finish routine has run to its end: results shown, progress and counters stored.
    bool finishStepDone = false;

    GameStatu CurState() const { return curStatu; }
    int LivePeople() const { return livePeople; }
    // Enemies still to be killed.
    int GetLivePeople() const { return enemiesCount - enemyDeathCounter; }
    int GetRemainEnemy() const { return enemiesCount - enemyDeathCounter; }
    int GetTotalEnemy() const { return enemiesCount; }
    int GetEnemyInfo() const { return enemiesCount; }
    int GetCurrentLevel() const { return level; }

    // The level's wave: enemies in all, the most alive at once, and every enemy's health bonus.
    static int EnemiesCountForLevel(int level);
    static int EachPerEnemyForLevel(int level, bool zombieMode);
    static float EnemyHealthAddForLevel(int level, bool zombieMode);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Lets enemies in up to the level's total and the limit alive at once.
    void SpawnEnemy();
    // A hostile enemy died.
    void OnEnemyDeath();
    // Brings the revived player back into the match.
    void RespawnPlayer();

    static void Describe(engine::FieldList<GameControllerNormalMode> fields);

private:
    void PlacePlayer();
    // The entry of enemiesSpwanPosition the next enemy comes in at; -1 when there is none.
    int ChooseSpawnPoint(int& threshold) const;
    // Creates one enemy at a spawn point; false when the template could not be made.
    bool CreateEnemy(int spawnIndex);
    void CheckGameEnd();
    engine::Routine SpawnFirstWave();
    engine::Routine OnFinishStep(bool success);
    void StoreProgress();
    void OnMusicChanged();

    bool subscribed_ = false;
};

} // namespace game
