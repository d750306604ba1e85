#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"
#include "game/match/GameStatu.h"

namespace game {

class FPSPlayer;

// The solo wave controller: counts the hostile enemies' deaths against the level's total.
class GameControllerNormalMode : public engine::Behaviour {
public:
    static inline GameControllerNormalMode* instance = nullptr;

    bool isZombieMode = false;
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
