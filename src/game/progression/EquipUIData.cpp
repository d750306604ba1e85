/*
 * Works out equipment bonuses per level and fills the snapshots the equipment window compares. One
 * local helper combines a base value, a per-type scale and the level factor; the static getters
 * only choose its base field and scale table. GetEquipInfoById gathers the results for a level
 * relative to the piece's stored Level, and the member functions keep them. The money check and
 * the count of levels left read m_nowData, so SetUpData or LevelUp has to run before them and
 * again after each level change.
 */
#include "game/progression/EquipUIData.h"

#include "game/archive/ArchiveData.h"
#include "game/progression/equip.h"

#include <algorithm>
#include <cstdint>

namespace game {

namespace {
// The bonus in double precision: in single precision 2 x 50 x 0.01 comes out just below 1, and
// the match truncates magazine and damage bonuses to whole numbers.
float Bonus(std::size_t index, int nowLevel, float EquipmentsDatas::*base,
            const std::array<double, 6>& scale)
{
    const auto& pieces = equip::Equips();
    if (index >= pieces.size()) return 0.0f;
    const EquipmentsDatas& piece = pieces[index];
    // equip_type counts from 1 and the scale arrays from 0, so type 2 reads column 1. The clamp
    // keeps the column inside the six entries.
    const auto column = static_cast<std::size_t>(std::clamp(piece.equip_type, 1, EquipmentsDatas::TypeCount) - 1);
    const int level = std::clamp(nowLevel, 0, piece.MaxLevel);
    // Base 10, scale 6.0 and level factor 50 give 10 + 6.0 x 50 / 100 = 13. Narrowing to float
    // comes last.
    return static_cast<float>(static_cast<double>(piece.*base) + scale[column] * piece.ValueAt(level) / 100.0);
}
} // namespace

float EquipUIData::GetDefenceAdd(std::size_t index, int nowLevel)
{
    return Bonus(index, nowLevel, &EquipmentsDatas::hero_defence, defenceScale);
}

float EquipUIData::GetDamageAdd(std::size_t index, int nowLevel)
{
    return Bonus(index, nowLevel, &EquipmentsDatas::hero_damage, damageScale);
}

float EquipUIData::GetSpeedAdd(std::size_t index, int nowLevel)
{
    return Bonus(index, nowLevel, &EquipmentsDatas::hero_speed, speedScale);
}

float EquipUIData::GetBulletAdd(std::size_t index, int nowLevel)
{
    return Bonus(index, nowLevel, &EquipmentsDatas::hero_bullet, bulletScale);
}

EquipUIData::EquipUIData(std::size_t index) : m_index(index)
{
    // at() throws for an index outside the list, unlike the static getters, which return 0.
    const EquipmentsDatas& piece = equip::Equips().at(index);
    m_mainData.m_id = piece.equip_ID;
    m_mainData.m_level = 1;
    m_mainData.m_type = piece.equip_type;
    m_mainData.m_name = piece.equip_name;
    m_mainData.m_defense = piece.hero_defence;
    m_mainData.m_reloadSpeed = piece.hero_speed;
    m_mainData.m_hero_wpn = piece.hero_damage;
    m_mainData.m_hero_bullet = piece.hero_bullet;
    SetMaxData();
    m_isMax = m_nowData.m_level >= m_maxData.m_level;
}

void EquipUIData::SetMaxData()
{
    const EquipmentsDatas& piece = equip::Equips().at(m_index);
    // Level + (MaxLevel - Level) lands on MaxLevel, whatever the current level is.
    m_maxData = GetEquipInfoById(m_index, piece.MaxLevel - piece.Level);
    m_maxData.m_id = piece.equip_ID;
}

void EquipUIData::SetUpData()
{
    m_nowData = GetEquipInfoById(m_index, 0);
    // At the highest level m_nextData keeps what it held before, so it does not describe a further
    // step.
    if (m_nowData.m_level < equip::Equips().at(m_index).MaxLevel) m_nextData = GetEquipInfoById(m_index, 1);
}

void EquipUIData::SetEquipMaxState() { m_isMax = equip::Equips().at(m_index).IsMaxLevel(); }

bool EquipUIData::CheckUpgradeCondition() const { return IsMoneyEnough() && !m_isMax; }

bool EquipUIData::IsMoneyEnough() const
{
    return ArchiveData::GetInstance().GetPlayerMoney() >= m_nowData.m_need_gold;
}

int EquipUIData::GetEquipCanUpCout() const { return m_maxData.m_level - m_nowData.m_level; }

void EquipUIData::LevelUp()
{
    SetUpData();
    m_isMax = m_nowData.m_level >= m_maxData.m_level;
}

int EquipUIData::GetEquipIndexById(int id)
{
    const auto& pieces = equip::Equips();
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].equip_ID == id) return static_cast<int>(i);
    // Test for -1 before using the result as an index: converted to std::size_t it becomes a huge
    // value, which the constructor's at() rejects.
    return -1;
}

ST_EQUIPINFO EquipUIData::GetEquipInfoById(std::size_t index, int levelUp)
{
    ST_EQUIPINFO info;
    const auto& pieces = equip::Equips();
    if (index >= pieces.size()) return info;
    const EquipmentsDatas& piece = pieces[index];
    // The sum is made in 64 bits so that a large levelUp cannot overflow before the clamp. The
    // clamp itself needs MaxLevel to be at least 0.
    const int level = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{piece.Level} + levelUp, 0, piece.MaxLevel));
    info.m_id = piece.equip_ID;
    info.m_level = level;
    info.m_name = piece.equip_name;
    info.m_defense = GetDefenceAdd(index, level);
    info.m_reloadSpeed = GetSpeedAdd(index, level);
    info.m_hero_wpn = GetDamageAdd(index, level);
    info.m_hero_bullet = GetBulletAdd(index, level);
    info.m_need_gold = piece.MoneyAt(level);
    return info;
}

} // namespace game
