#pragma once

namespace game {

// The phase of a match as its mode controller runs it.
enum class GameStatu { NONE = 0, PENDING = 1, INGAME = 2, FAILD = 3, SUCCESS = 4, PAUSED = 5, INIT = 6 };

} // namespace game
