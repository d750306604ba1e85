#pragma once

namespace game {

// Numbers of the scene-flow events that travel on the numbered dispatch (not the named bus).
enum class Events {
    NONE = 0,
    ENEMYDIE = 1,
    TIMEUP = 2,
    MONEYUSED = 3,
    MONEYCHANGED = 4,
    GAMERESTART = 5,
    MAINMENU = 6,
    BACKTOSTART = 7,
    GAMENEXT = 8,
    INTERSTITIALCLOSED = 9,
    GAMEFINISH = 10,
    GAMEPAUSE = 11,
    GAMECONTINUE = 12,
    GAMESTART = 13,
    USEMEDIKIT = 14,
    VIDEOCLOSED = 15,
    GAMEQUIT = 16,
    GAMEMORE = 17,
    GAMERATE = 18,
    DOUBLEREWARD = 19,
};

} // namespace game
