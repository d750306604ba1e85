#pragma once

#include <cstdint>
#include <string>

namespace game {

// The map catalogue: which maps exist, the scene each is played on, which battle maps are open,
// and the selection the front end hands to the match (map, battle index, solo level).
class GameConst {
public:
    static GameConst& GetInstance();

    GameConst(const GameConst&) = delete;
    GameConst& operator=(const GameConst&) = delete;

    std::int32_t enemyStartCount = 8;
    std::int32_t enemyMaxCount = 30;
    bool isTeamMode = true;
    std::int32_t currentMapIndex = 0;
    std::string currentMapName;
    std::int32_t currentNormalMapLevel = 1;

    // The scene of currentMapName ("Demo 1" for a name it does not know); a battle map also sets
    // currentMapIndex and isTeamMode.
    std::string GetSceneName();
    // True when the battle map of that index may be played.
    bool CheckIsLocked(int mapIndex) const;
    // True when the selected solo level has not been won before on the selected map.
    bool IsNewLevel() const;

    // Whether a map name is one of the solo wave maps.
    static bool IsNormalMap(const std::string& mapName);
    // Whether a map name is in the catalogue at all.
    static bool IsKnownMap(const std::string& mapName);

private:
    GameConst() = default;
};

} // namespace game
