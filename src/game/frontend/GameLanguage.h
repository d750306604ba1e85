#pragma once

namespace game {

// The languages the game's texts are written in.
enum class GameLanguage {
    English = 1,
    ChineseSimplified = 2,
    ChineseTraditional = 3,
    Japanese = 4,
    Portuguese = 5,
};

} // namespace game
