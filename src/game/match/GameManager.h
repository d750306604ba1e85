#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

namespace game {

class WeaponChooseInGame;

// The match's tally of the player's kills and headshot kills, read by the results, and the
// in-match weapon choice panel.
class GameManager : public engine::Behaviour {
public:
    static inline GameManager* Instance = nullptr;

    int killEnemyNum = 0;
    int headShotNum = 0;
    bool isShowWeaponChoosePlane = false;
    engine::Ref<WeaponChooseInGame> weaponChooseInGame;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Opens or closes the weapon choice panel.
    void ShowWeaponChooseInGame(bool isShow);

    static void Describe(engine::FieldList<GameManager> fields);
};

} // namespace game
