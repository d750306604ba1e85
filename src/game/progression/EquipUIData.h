#pragma once

#include "game/progression/ST_EQUIPINFO.h"

#include <array>
#include <cstddef>

namespace game {

// The bonuses of the equipment at any level, and what the equipment window shows of one piece:
// its base, current, next and highest levels. The match reads the static bonus formulas with
// each piece's current Level.
class EquipUIData {
public:
    // Indexed by equip_type - 1.
    static constexpr std::array<double, 6> defenceScale{2.0, 6.0, 3.0, 2.0, 2.0, 1.0};
    static constexpr std::array<double, 6> damageScale{0.3, 0.2, 0.2, 0.2, 0.3, 0.5};
    static constexpr std::array<double, 6> speedScale{0.0004, 0.0003, 0.0003, 0.0006, 0.0005, 0.0006};
    static constexpr std::array<double, 6> bulletScale{2.0, 2.0, 2.0, 1.0, 2.0, 1.0};

    // Base + scale x Value[nowLevel] x 0.01 for the piece at list position `index`; the level is
    // held to 0 .. MaxLevel, and an index outside the list gives 0.
    static float GetDefenceAdd(std::size_t index, int nowLevel);
    static float GetDamageAdd(std::size_t index, int nowLevel);
    // Seconds taken off the time between shots.
    static float GetSpeedAdd(std::size_t index, int nowLevel);
    static float GetBulletAdd(std::size_t index, int nowLevel);

    // The piece at list position `index` (which must be inside the list).
    explicit EquipUIData(std::size_t index);

    void SetMaxData();
    // m_nowData at the current level and, below the highest level, m_nextData at the next.
    void SetUpData();
    void SetEquipMaxState();
    bool CheckUpgradeCondition() const;
    bool IsMoneyEnough() const;
    int GetEquipCanUpCout() const;
    // After equip::Upgrade: the snapshots and the highest-level mark follow the new level.
    void LevelUp();
    // List position of the piece with that equip_ID; -1 when there is none.
    static int GetEquipIndexById(int id);
    // The piece at `index` seen at its Level + levelUp, held to its highest level.
    static ST_EQUIPINFO GetEquipInfoById(std::size_t index, int levelUp);

    std::size_t m_index = 0;
    ST_EQUIPINFO m_mainData;
    ST_EQUIPINFO m_nowData;
    ST_EQUIPINFO m_nextData;
    ST_EQUIPINFO m_maxData;
    bool m_isMax = false;
};

} // namespace game
