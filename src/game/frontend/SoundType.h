#pragma once

namespace game {

// The interface sound effects, looked up by the member's name among the game's clips.
enum class SoundType {
    Sound_Button = 0,
    Sound_HeadShoot = 1,
    Sound_GetCoin = 2,
};

const char* SoundTypeName(SoundType type);

} // namespace game
