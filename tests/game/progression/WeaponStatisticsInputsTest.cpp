#include "game/archive/ArchiveData.h"
#include "game/progression/CharacterManager.h"
#include "game/progression/EquipUIData.h"
#include "game/progression/ProgressionTest.h"
#include "game/progression/TalentLoader.h"
#include "game/progression/WeaponManager.h"
#include "game/progression/equip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

class WeaponStatisticsInputsTest : public ProgressionTest {};

// What a weapon's start reads from the progression data for its match statistics, walked
// through once with the authored content: four-star AK47 (weapon 4), the character at position
// 4, an ammunition belt at level 4, and two levels of the ammunition talent and one of the damage
// talent.
TEST_F(WeaponStatisticsInputsTest, AWeaponStartGathersStarsCharacterEquipmentAndTalents)
{
    WeaponManager weapons(WeaponManager::LoadCatalogue());
    CharacterManager characters(CharacterManager::LoadCatalogue());
    equip::init();
    TalentLoader::init();

    weapons.weapons[3].owned = true;
    weapons.weapons[3].stars = 4;
    ArchiveData::GetInstance().SetFirstCharacterIndex(4);
    const int belt = EquipUIData::GetEquipIndexById(5);
    ASSERT_EQ(belt, 4);
    for (int level = 0; level < 4; ++level) ASSERT_TRUE(equip::Upgrade(5));
    for (const int id : {1, 1, 3, 5, 5, 10}) ASSERT_TRUE(TalentLoader::Upgrade(id)) << id;

    int damage = 30;
    int ammo = 150;
    int maxAmmo = 999;
    float fireRate = 0.1f;
    float zoomFOV = 40.0f;

    const WeaponItem* record = weapons.GetWeaponByNumber(4);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->stars, 4);
    ASSERT_TRUE(record->isGun);
    fireRate -= record->UpgradeBonus(0);
    maxAmmo += record->UpgradeBonusWhole(1);
    ammo += record->UpgradeBonusWhole(1);
    damage += record->UpgradeBonusWhole(2);

    const CharacterItem* character = characters.SelectedCharacter();
    ASSERT_NE(character, nullptr);
    fireRate -= character->fireRate;
    ammo += character->bullet;
    maxAmmo += character->bullet;
    damage += character->power;

    for (std::size_t i = 0; i < equip::Equips().size(); ++i) {
        const int level = equip::Equips()[i].Level;
        ammo += static_cast<int>(std::trunc(EquipUIData::GetBulletAdd(i, level)));
        maxAmmo += static_cast<int>(std::trunc(EquipUIData::GetBulletAdd(i, level)));
        damage += static_cast<int>(std::trunc(EquipUIData::GetDamageAdd(i, level)));
        fireRate -= EquipUIData::GetSpeedAdd(i, level);
    }

    ammo = TalentLoader::ApplyIncrease(5, ammo);
    damage = TalentLoader::ApplyIncrease(10, damage);
    zoomFOV *= TalentLoader::ReductionFactor(6);
    fireRate *= TalentLoader::ReductionFactor(7);

    // Stars: -0.01 s, +30 rounds, +6 damage. Character: -0.005 s, +20 rounds, +3 damage.
    // Equipment: boots +1 and belt 2 + 2 x 50 % rounds, gloves and sight +1 damage each, sight
    // -0.002 s and belt -0.0005 x 50 % s. Talents: ammunition x 1.06, damage x 1.03, both truncated; zoom and shot time
    // talents are not bought.
    EXPECT_EQ(ammo, 216);    // trunc(204 x 1.06)
    EXPECT_EQ(maxAmmo, 1053);
    EXPECT_EQ(damage, 42);   // trunc(41 x 1.03)
    EXPECT_NEAR(fireRate, 0.08275f, 1e-6f);
    EXPECT_FLOAT_EQ(zoomFOV, 40.0f);
}

} // namespace
} // namespace game
