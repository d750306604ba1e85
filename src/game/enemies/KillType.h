#pragma once

namespace game {

// How a combatant was hit, carried with every damage call so that kills can be credited and
// sounded. The player's bullets and melee hits report ShotGun, the player's own explosives Grenda.
enum class KillType { Melee = 0, ShotGun = 1, Grenda = 2, Sniper = 3, M4Super = 4 };

} // namespace game
