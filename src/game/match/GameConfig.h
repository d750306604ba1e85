#pragma once

namespace game {

// Game-wide values fixed for a run; only the fighter count changes, when a battle is configured.
class GameConfig {
public:
    // Fighters in a battle, identified 0 to currentPlayerCount - 1; the lower half is the player's side.
    static inline int currentPlayerCount = 8;
    // Frames per second the game asks the platform for.
    static constexpr int targetFrameRate = 60;
};

} // namespace game
