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
class Transform;
} // namespace engine

namespace game {

class FPSPlayer;

// The solo wave controller: counts the hostile enemies' deaths against the level's total.
class GameControllerNormalMode : public engine::Behaviour {
public:
    static inline GameControllerNormalMode* instance = nullptr;

    // Scene configuration.
    bool isZombieMode = false;
    std::vector<engine::Prefab> enemiesObjects;
    std::vector<engine::Ref<engine::Transform>> enemiesSpwanPosition;
    std::vector<engine::Ref<engine::Transform>> playerSpawnPosition;
    engine::Ref<engine::GameObject> rt_Finish;
    std::shared_ptr<const engine::AudioClip> ac_Start;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioSource> bgMusicSource;

    GameStatu curStatu = GameStatu::NONE;
    engine::Ref<FPSPlayer> m_Player;
    int level = 0;
    int enemiesCount = 0;
    float enemyHealthAdd = 0.0f;
    int eachPerEnemy = 0;
    int enemyGenerated = 0;
    int alreadySpawnEnemyCount = 0;
    int enemyDeathCounter = 0;
    int livePeople = 0;

    GameStatu CurState() const { return curStatu; }
    int LivePeople() const { return livePeople; }
    int GetLivePeople() const { return enemiesCount - enemyDeathCounter; }
    int GetRemainEnemy() const { return enemiesCount - enemyDeathCounter; }

    void Awake() override;
    void OnDestroy() override;

    void OnEnemyDeath();
    // Brings the revived player back into the match.
    void RespawnPlayer();

    static void Describe(engine::FieldList<GameControllerNormalMode> fields);
};

} // namespace game
