#pragma once

#include "engine/data/FieldListFwd.h"

#include <string>
#include <vector>

namespace game {

// One authored record of the weapon catalogue: a weapon, a grenade pack or a health-kit pack,
// with what the shop shows of it and what its upgrade stars add. `owned` and `stars` are the
// player's, loaded from and saved to the archive by WeaponManager.
class WeaponItem {
public:
    int id = 0;
    int shopType = 0;
    std::string displayName;
    int stars = 0;
    bool owned = false;
    bool isCanTryWeapon = false;
    int price = 100;
    bool isGun = true;
    bool isKnife = false;
    bool isGrenade = false;
    bool isHealth = false;
    int grenadeBeSoldNum_Money = 10;
    int bulletNum = 0;
    int stability = 0;
    int power = 0;
    int zoom = 0;
    float fireRate = 0.0f;
    std::string shopGunSprite;
    int rewardTimes = 0;
    // [0] fire-time reduction from 2 stars, [1] magazine (gun) or damage (knife) from 3 stars,
    // [2] damage at 4 stars.
    std::vector<float> updateAddPro{0.02f, 10.0f, 5.0f};
    // Gold for the step from 1 to 2, 2 to 3 and 3 to 4 stars.
    std::vector<int> updateAddCost{10000, 30000, 50000};

    static constexpr int MaxStars = 4;
    // The shop class that is never listed and never shows stars or upgrades.
    static constexpr int HiddenShopType = 2;

    // What the stars make of the shown stats.
    int RealPower() const;
    float RealFireRate() const;
    int RealClipSize() const;
    // Gold for the next star.
    int RealUpdateCost() const;

    // Which bonus the next star brings, and whether the weapon is fully upgraded.
    bool IsShowFireRateUpgrade() const;
    bool IsShowSizeClipUpgrade() const;
    bool IsShowPowerUpgrade() const;
    bool IsMaxUpgrade() const;

    bool IsPack() const { return isGrenade || isHealth; }
    // updateAddPro[index], 0 when a record made in code has fewer entries.
    float UpgradeBonus(int index) const;
    // trunc(updateAddPro[index]), the whole-number form that magazines and damage take.
    int UpgradeBonusWhole(int index) const;

    static void Describe(engine::FieldList<WeaponItem> fields);

private:
    bool IsUpgradeStep(int starCount) const;
};

} // namespace game
