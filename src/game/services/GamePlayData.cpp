#include "game/services/GamePlayData.h"

#include "game/archive/ArchiveData.h"

#include <limits>

namespace game {

void GamePlayData::AddLocalDataVersion()
{
    auto& archive = ArchiveData::GetInstance();
    const int version = archive.GetLocalSavedVersion();
    // A version restored at the very top stays there rather than wrapping to a low number that
    // any cloud copy would beat.
    if (version == std::numeric_limits<int>::max()) return;
    archive.SetLocalSavedVersion(version + 1);
}

} // namespace game
