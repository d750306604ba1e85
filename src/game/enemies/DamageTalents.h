#pragma once

namespace game {

// The player's talents that strengthen hits on enemies.
class DamageTalents {
public:
    static constexpr int headShotTalent = 9;
    static constexpr int criticalTalent = 11;
    static constexpr float criticalBonus = 5.0f;

    // The head hit raised by the headshot talent, truncated toward zero.
    static float HeadShot(float damage);
    // The hit with the critical talent's chance of five more.
    static float Critical(float damage);
};

} // namespace game
