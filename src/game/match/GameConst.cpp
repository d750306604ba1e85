/*
 * Answers questions about maps from one fixed table, the stored progress and a selection held in a
 * single shared object. GetSceneName does more than read: for a battle map it also writes the
 * index and the mode, so it has to run before isTeamMode is relied on. A solo map leaves both as
 * they were.
 */
#include "game/match/GameConst.h"

#include "game/archive/ArchiveData.h"

#include <array>
#include <optional>
#include <string_view>

namespace game {

namespace {

struct MapEntry {
    std::string_view mapName;
    std::string_view sceneName;
    // Battle maps only: the index and the mode they set.
    std::optional<int> battleIndex;
    bool teamMode = true;
};

// Several battle maps share a scene, as level1 and level8 do with "Demo 1", so a scene name does
// not tell which map is played.
constexpr std::array<MapEntry, 16> kMaps{{
    {"NormalMap0", "Demo 11", std::nullopt},
    {"NormalMap1", "Demo 9", std::nullopt},
    {"NormalMap2", "Demo 4", std::nullopt},
    {"NormalMap3", "Demo 8", std::nullopt},
    {"NormalMap4", "Demo 5", std::nullopt},
    {"NormalMap5", "Demo 6", std::nullopt},
    {"NormalMap6", "Demo 7", std::nullopt},
    {"NormalMap7", "Demo 12", std::nullopt},
    {"level1", "Demo 1", 1, true},
    {"level2", "Demo 10", 2, true},
    {"level3", "Demo 2", 3, true},
    {"level4", "Demo 3", 4, true},
    {"level5", "Demo 2", 5, false},
    {"level6", "Demo 10", 6, false},
    {"level7", "Demo 3", 7, false},
    {"level8", "Demo 1", 8, false},
}};

constexpr std::string_view kFallbackScene = "Demo 1";

const MapEntry* FindMap(std::string_view mapName)
{
    for (const MapEntry& entry : kMaps)
        if (entry.mapName == mapName) return &entry;
    return nullptr;
}

} // namespace

GameConst& GameConst::GetInstance()
{
    static GameConst instance;
    return instance;
}

std::string GameConst::GetSceneName()
{
    const MapEntry* entry = FindMap(currentMapName);
    if (!entry) return std::string(kFallbackScene);
    if (entry->battleIndex) {
        currentMapIndex = *entry->battleIndex;
        isTeamMode = entry->teamMode;
    }
    return std::string(entry->sceneName);
}

bool GameConst::CheckIsLocked(int mapIndex) const
{
    const ArchiveData& archive = ArchiveData::GetInstance();
    // A stored unlock opens a map whatever the solo progress.
    if (archive.GetIsUnLockedNum("level" + std::to_string(mapIndex)) == 1) return true;
    // Battle maps 1, 2, 5 and 6 need no progress.
    if (mapIndex < 3 || mapIndex == 5 || mapIndex == 6) return true;
    // The later battle maps open once five levels of a solo map are won.
    switch (mapIndex) {
    case 3: return archive.GetMapLevel("NormalMap0") > 4;
    case 4: return archive.GetMapLevel("NormalMap1") > 4;
    case 7: return archive.GetMapLevel("NormalMap2") > 4;
    case 8: return archive.GetMapLevel("NormalMap3") > 4;
    default: return false;
    }
}

bool GameConst::IsNewLevel() const
{
    // With 3 stored for the map, levels 0 to 2 count as won before and level 3 upwards as new.
    return currentNormalMapLevel >= ArchiveData::GetInstance().GetMapLevel(currentMapName);
}

bool GameConst::IsNormalMap(const std::string& mapName)
{
    return mapName.find("NormalMap") != std::string::npos;
}

bool GameConst::IsKnownMap(const std::string& mapName)
{
    return FindMap(mapName) != nullptr;
}

} // namespace game
