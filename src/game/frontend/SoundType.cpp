/*
 * Gives each sound its member name as text; a value outside the enum yields an empty string.
 */
#include "game/frontend/SoundType.h"

namespace game {

const char* SoundTypeName(SoundType type)
{
    switch (type) {
    case SoundType::Sound_Button: return "Sound_Button";
    case SoundType::Sound_HeadShoot: return "Sound_HeadShoot";
    case SoundType::Sound_GetCoin: return "Sound_GetCoin";
    }
    return "";
}

} // namespace game
