#pragma once

#include "game/frontend/GameLanguage.h"

#include <string>
#include <string_view>

namespace game {

// The texts and picture choices the in-match displays share.
class HudFormat {
public:
    // Minutes and seconds, each at least two digits: 90 -> "01:30". Negative times read 00:00.
    static std::string ClockText(int seconds);
    // The goal written after a count: "/15".
    static std::string OutOf(int goal);
    // The marker written after the player's own name in the kill feed and on the scoreboard.
    static std::string_view YouMarker(GameLanguage language);
    // The marker in the language of the running game (English without a boot object).
    static std::string_view YouMarker();
    // A fighter's name as the feed and the board write it: the player's carries the marker.
    static std::string FighterName(int fighterId, std::string_view name);
    // The head picture of a computer fighter, chosen from its name: the last character read as a
    // digit, or its character code when it is not one, modulo the pictures; picture 0 is kept
    // for the player, so 0 becomes 1 while there is a picture 1. An empty name counts as 0.
    // -1 when there are no pictures.
    static int AvatarIndex(std::string_view name, int pictureCount);
};

} // namespace game
