#pragma once

#include "engine/data/FieldListFwd.h"

#include <string>

namespace game {

// One authored record of the character catalogue. Its three bonuses are added to the weapon in
// use for a match; `owned` is the player's, kept by CharacterManager.
class CharacterItem {
public:
    int id = 0;
    int shopType = 0;
    std::string displayName;
    bool owned = false;
    // 0 or less: not for gold.
    int price = 100;
    // Magazine bonus in rounds.
    int bullet = 0;
    // Damage bonus.
    int power = 0;
    // Fire-rate bonus, seconds taken off the time between shots (0.05 is shown as 5 %).
    float fireRate = 0.0f;
    int stars = 1;
    std::string shopGunSprite;
    // Reward videos that unlock the character; 0: not offered for videos.
    int rewardTimes = 0;

    // Characters below this id are of camp 1, the others of camp 2.
    static constexpr int SecondCampFirstId = 3;

    bool isPoweAdd() const { return power > 0; }
    bool isBulletAdd() const { return bullet > 0; }
    bool isFirerateAdd() const { return fireRate > 0.0f; }
    int Camp() const { return id < SecondCampFirstId ? 1 : 2; }

    static void Describe(engine::FieldList<CharacterItem> fields);
};

} // namespace game
