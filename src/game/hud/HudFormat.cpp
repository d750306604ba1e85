/*
 * Builds the short texts and picks the avatar pictures that the scoreboard and the kill feed
 * share. Fighter id 0 stands for the player.
 */
#include "game/hud/HudFormat.h"

#include "game/frontend/LoadingOnces.h"

#include <fmt/format.h>

namespace game {

std::string HudFormat::ClockText(int seconds)
{
    if (seconds < 0) seconds = 0;
    // Minutes do not roll over into hours: 3725 seconds reads 62:05.
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

std::string HudFormat::OutOf(int goal)
{
    return fmt::format("/{}", goal);
}

std::string_view HudFormat::YouMarker(GameLanguage language)
{
    switch (language) {
    case GameLanguage::ChineseSimplified:
    case GameLanguage::ChineseTraditional: return "(你)";
    case GameLanguage::Japanese: return "(君)";
    case GameLanguage::Portuguese: return "(VOCÊS)";
    case GameLanguage::English: break;
    }
    return "(YOU)";
}

std::string_view HudFormat::YouMarker()
{
    const LoadingOnces* boot = LoadingOnces::Instance();
    return YouMarker(boot ? boot->currentGameLanguage : GameLanguage::English);
}

std::string HudFormat::FighterName(int fighterId, std::string_view name)
{
    std::string written(name);
    if (fighterId == 0) written += YouMarker();
    return written;
}

int HudFormat::AvatarIndex(std::string_view name, int pictureCount)
{
    if (pictureCount <= 0) return -1;
    int number = 0;
    if (!name.empty()) {
        // Read as unsigned, since a negative character code would give a negative remainder and so
        // a bad index.
        const auto last = static_cast<unsigned char>(name.back());
        number = last >= '0' && last <= '9' ? last - '0' : last;
    }
    // With 8 pictures, a name ending in '3' gives 3, one ending in 'a' (code 97) gives 1, and one
    // ending in '8' gives 0, which becomes 1.
    const int index = number % pictureCount;
    return index == 0 && pictureCount > 1 ? 1 : index;
}

} // namespace game
