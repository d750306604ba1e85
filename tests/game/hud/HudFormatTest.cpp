/*
 * Table-driven checks of the HUD's small text helpers: the clock, the marker beside the player's
 * name and the picture picked for a bot. They are static calls on plain values, so no scene or
 * runtime is built.
 */
#include "game/hud/HudFormat.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(HudFormat, TheClockWritesMinutesAndSecondsWithTwoDigitsEach)
{
    struct Case {
        int seconds;
        const char* text;
    };
    // 6000 seconds are 100 minutes, so two digits are a minimum and not a cut-off; a negative time
    // shows as zero.
    for (const Case& c : {Case{90, "01:30"}, Case{60, "01:00"}, Case{5, "00:05"}, Case{0, "00:00"}, Case{-3, "00:00"},
                          Case{6000, "100:00"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(HudFormat::ClockText(c.seconds), c.text);
    }
}

TEST(HudFormat, ThePlayersMarkerFollowsTheLanguage)
{
    struct Case {
        GameLanguage language;
        const char* marker;
    };
    for (const Case& c : {Case{GameLanguage::English, "(YOU)"}, Case{GameLanguage::ChineseSimplified, "(你)"},
                          Case{GameLanguage::ChineseTraditional, "(你)"}, Case{GameLanguage::Japanese, "(君)"},
                          Case{GameLanguage::Portuguese, "(VOCÊS)"}}) {
        SCOPED_TRACE(static_cast<int>(c.language));
        EXPECT_EQ(HudFormat::YouMarker(c.language), c.marker);
    }
    EXPECT_EQ(HudFormat::FighterName(0, "Ace"), "Ace(YOU)") << "English without a boot object";
    EXPECT_EQ(HudFormat::FighterName(3, "Bot3"), "Bot3");
}

// Picture 0 is the player's own; a bot's number that lands on it takes picture 1, and no name,
// however odd, picks a picture that is not there.
TEST(HudFormat, ABotsAvatarComesFromTheLastCharacterOfItsNameAndStaysInRange)
{
    struct Case {
        const char* name;
        int pictures;
        int index;
    };
    // A digit counts as its value and another character as its byte, both modulo the picture
    // count: 'a' is 97, which gives 7 of 10, and 9 among 4 pictures gives 1. The last byte of the
    // accented name, 0xA9, must be read as unsigned: 169 gives 9, where a signed char would go
    // negative.
    for (const Case& c : {Case{"Bot7", 10, 7}, Case{"Bot0", 10, 1}, Case{"Bot5", 5, 1}, Case{"Zed a", 10, 7},
                          Case{"", 10, 1}, Case{"Bot3", 1, 0}, Case{"Bot3", 0, -1}, Case{"Bot9", 4, 1},
                          Case{"Bot\xC3\xA9", 10, 9}}) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(c.pictures);
        EXPECT_EQ(HudFormat::AvatarIndex(c.name, c.pictures), c.index);
    }
}

} // namespace
} // namespace game
