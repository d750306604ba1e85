#pragma once

namespace game {

// The player's data as the cloud save sees it.
class GamePlayData {
public:
    // Marks the archive as changed, so that the local data wins over an older cloud copy.
    static void AddLocalDataVersion();
};

} // namespace game
