#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The match's tally of the player's kills and headshot kills, read by the results.
class GameManager : public engine::Behaviour {
public:
    static inline GameManager* Instance = nullptr;

    int killEnemyNum = 0;
    int headShotNum = 0;

    void Awake() override;
    void OnDestroy() override;
};

} // namespace game
