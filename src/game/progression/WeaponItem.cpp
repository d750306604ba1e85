/*
 * Works out a weapon's effective stats, its next upgrade price and its upgrade stage from the
 * authored values and the current star count. The stat methods add bonuses from updateAddPro on
 * each call and leave the base fields as they are, so a bonus is never counted twice. Describe
 * binds the field names of a catalogue record to the members.
 */
#include "game/progression/WeaponItem.h"

#include "engine/data/FieldCodec.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

float WeaponItem::UpgradeBonus(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= updateAddPro.size()) return 0.0f;
    return updateAddPro[static_cast<std::size_t>(index)];
}

int WeaponItem::UpgradeBonusWhole(int index) const
{
    // Clamped so that an absurd authored bonus cannot overflow the conversion.
    constexpr double limit = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(static_cast<double>(UpgradeBonus(index))), -limit, limit));
}

int WeaponItem::RealPower() const
{
    // A gun gains damage only at the last star, while a knife uses entry 1 for damage as well.
    // With the default bonuses, a knife of power 50 has 60 at 3 stars and 50 + 10 + 5 = 65 at 4.
    if (isGun) return stars >= MaxStars ? power + UpgradeBonusWhole(2) : power;
    if (isKnife) {
        if (stars >= MaxStars) return power + UpgradeBonusWhole(1) + UpgradeBonusWhole(2);
        if (stars == 3) return power + UpgradeBonusWhole(1);
    }
    return power;
}

float WeaponItem::RealFireRate() const { return stars < 2 ? fireRate : fireRate - UpgradeBonus(0); }

int WeaponItem::RealClipSize() const
{
    if (!isGun) return 0;
    return stars < 3 ? bulletNum : bulletNum + UpgradeBonusWhole(1);
}

int WeaponItem::RealUpdateCost() const
{
    // Going from 2 to 3 stars reads entry 1, 30000 by default. The clamp keeps 0 stars on the
    // first entry and 4 stars on the last, so the result alone does not tell that a weapon is
    // fully upgraded.
    const auto step = static_cast<std::size_t>(std::clamp(stars - 1, 0, 2));
    return step < updateAddCost.size() ? updateAddCost[step] : 0;
}

bool WeaponItem::IsUpgradeStep(int starCount) const
{
    // The star count must match exactly, so at most one of the four queries below is true at a
    // time.
    return shopType != HiddenShopType && owned && stars == starCount;
}

bool WeaponItem::IsShowFireRateUpgrade() const { return IsUpgradeStep(1); }
bool WeaponItem::IsShowSizeClipUpgrade() const { return IsUpgradeStep(2); }
bool WeaponItem::IsShowPowerUpgrade() const { return IsUpgradeStep(3); }
bool WeaponItem::IsMaxUpgrade() const { return IsUpgradeStep(MaxStars); }

void WeaponItem::Describe(engine::FieldList<WeaponItem> fields)
{
    fields.Field("id", &WeaponItem::id)
        .Field("shopType", &WeaponItem::shopType)
        .Field("displayName", &WeaponItem::displayName)
        .Field("stars", &WeaponItem::stars)
        .Field("owned", &WeaponItem::owned)
        .Field("isCanTryWeapon", &WeaponItem::isCanTryWeapon)
        .Field("price", &WeaponItem::price)
        .Field("isGun", &WeaponItem::isGun)
        .Field("isKnife", &WeaponItem::isKnife)
        .Field("isGrenade", &WeaponItem::isGrenade)
        .Field("isHealth", &WeaponItem::isHealth)
        .Field("grenadeBeSoldNum_Money", &WeaponItem::grenadeBeSoldNum_Money)
        .Field("bulletNum", &WeaponItem::bulletNum)
        .Field("stability", &WeaponItem::stability)
        .Field("power", &WeaponItem::power)
        .Field("zoom", &WeaponItem::zoom)
        .Field("fireRate", &WeaponItem::fireRate)
        .Field("shopGunSprite", &WeaponItem::shopGunSprite)
        .Field("rewardTimes", &WeaponItem::rewardTimes)
        .Field("updateAddPro", &WeaponItem::updateAddPro)
        .Field("updateAddCost", &WeaponItem::updateAddCost);
}

} // namespace game
