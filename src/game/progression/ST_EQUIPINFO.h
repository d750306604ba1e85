#pragma once

#include <string>

namespace game {

// What the equipment window shows of a piece at one level.
struct ST_EQUIPINFO {
    int m_id = 0;
    int m_level = 0;
    int m_type = 0;
    std::string m_name;
    float m_defense = 0.0f;
    float m_reloadSpeed = 0.0f;
    // Damage bonus.
    float m_hero_wpn = 0.0f;
    float m_hero_bullet = 0.0f;
    // Gold for the next step; 0 at the highest level.
    int m_need_gold = 0;
    std::string m_costID;
};

} // namespace game
