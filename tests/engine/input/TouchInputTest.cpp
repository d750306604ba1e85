/*
 * Feeds raw input through InputFeed and checks what TouchInput lets the game read. What is fed
 * becomes visible with the next frame, so a test feeds, ticks the Runtime and then reads. Buttons
 * queue their changes and show one per frame, joysticks hold their last axis, and pad deltas are
 * summed for one frame. The button test reads from inside a component's Update, where a game
 * would, while the others read between ticks.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputFeed.h"
#include "engine/input/TouchInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// The button's state as the game reads it: held, then D for pressed this frame, U for released.
std::string Describe(bool held, bool down, bool up)
{
    std::string state = held ? "held" : "free";
    if (down) state += " D";
    if (up) state += " U";
    return state;
}

std::string ReadFire()
{
    return Describe(TouchInput::GetButton("Fire"), TouchInput::GetButtonDown("Fire"), TouchInput::GetButtonUp("Fire"));
}

// Feeds during Update and records what it reads before and after, so a test sees what the game sees.
class Player : public Behaviour {
public:
    std::function<void(int frame)> feed;
    // Optional; when set, it is read next to the lookup by name so that the two can be compared.
    const TouchInput::ButtonState* watched = nullptr;
    std::vector<std::string> before, after, watchedReads;
    int frame = 0;

    void Update() override
    {
        // The order matters: reading on both sides of the feed shows whether fed input leaks into
        // the frame that is still running.
        before.push_back(ReadFire());
        if (watched) watchedReads.push_back(Describe(watched->held, watched->down, watched->up));
        if (feed) feed(frame);
        after.push_back(ReadFire());
        ++frame;
    }
};

class TouchInputTest : public ::testing::Test {
protected:
    Runtime runtime;
};

// A plain TEST without the fixture, since every case makes a Runtime of its own and must not
// inherit button state from the case before.
TEST(TouchInputButtonTest, ChangesShowOnePerFrameFromTheNextFrameAndNoTapIsLost)
{
    // Take a tap while held: frame 0 feeds a press, and frame 1 reads "held D" and feeds a release
    // and a press. Those two are spread over frames 2 and 3 as "free U" and "held D", and frame 4
    // reads "held".
    struct Case {
        const char* label;
        std::vector<std::vector<bool>> feeds; // what is fed during each frame
        std::vector<std::string> reads;       // what the game reads in each frame, from the one after the first feed
    };
    const Case cases[] = {
        {"press, hold, release", {{true}, {}, {true}, {false}, {}}, {"held D", "held", "held", "free U", "free"}},
        {"press and release in one frame", {{true, false}, {}, {}}, {"held D", "free U", "free"}},
        {"tap, tap again in one frame", {{true, false, true}, {}, {}, {}}, {"held D", "free U", "held D", "held"}},
        {"release while nothing is held", {{false}, {}}, {"free", "free"}},
        {"a tap while held", {{true}, {false, true}, {}, {}}, {"held D", "free U", "held D", "held"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Runtime local;
        auto* player = GameObject::Create("Player")->AddComponent<Player>();
        // Watched before the name is ever fed.
        player->watched = &TouchInput::WatchButton("Fire");
        player->feed = [&c](int frame) {
            // Frames after the last entry feed nothing, which lets queued changes run out.
            if (frame < static_cast<int>(c.feeds.size()))
                for (bool held : c.feeds[static_cast<std::size_t>(frame)]) InputFeed::SetButton("Fire", held);
        };
        // One frame more than the expected reads, because frame 0 does the first feeding before
        // any of it can show. Its own read is skipped below.
        local.RunFrames(static_cast<int>(c.reads.size()) + 1);
        const std::vector<std::string> reads(player->before.begin() + 1, player->before.end());
        EXPECT_EQ(reads, c.reads);
        EXPECT_EQ(player->before, player->after) << "reads within a frame never change";
        EXPECT_EQ(player->watchedReads, player->before) << "a watched button reads as the name does";
    }
}

// Fifty taps and a final press make 101 changes with no frame between them. The queue is bounded,
// so some may be dropped, but the order of press and release and the final state must hold.
TEST_F(TouchInputTest, AFeederFasterThanTheFramesKeepsTheNetStateAndTheLatestTaps)
{
    for (int i = 0; i < 50; ++i) {
        InputFeed::SetButton("Fire", true);
        InputFeed::SetButton("Fire", false);
    }
    InputFeed::SetButton("Fire", true);
    // Whatever was dropped, what arrives alternates, starts with a press and ends held.
    std::vector<std::string> reads;
    // At one change per frame, kMaxPendingChanges frames empty a full queue, and the extra frame
    // must show the steady state.
    for (std::size_t frame = 0; frame <= TouchInput::kMaxPendingChanges; ++frame) {
        runtime.Tick();
        reads.push_back(ReadFire());
    }
    EXPECT_EQ(reads.back(), "held");
    const auto firstSteady = std::find(reads.begin(), reads.end(), "held");
    ASSERT_NE(firstSteady, reads.begin());
    for (auto read = reads.begin(); read != firstSteady; ++read)
        EXPECT_EQ(*read, (read - reads.begin()) % 2 == 0 ? "held D" : "free U") << "frame " << read - reads.begin();
    // The index of the first steady read equals the number of changes shown. Beginning and ending
    // with a press makes it odd: three changes read "held D", "free U", "held D", then "held" at
    // index 3.
    EXPECT_EQ((firstSteady - reads.begin()) % 2, 1) << "the last change was the press";
}

TEST_F(TouchInputTest, JoysticksReadZeroInsideTheDeadZoneAndRescaleBeyondIt)
{
    // The dead zone applies to the length of the vector, and the rest is stretched back to 0-1:
    // 0.6 with a zone of 0.2 gives 0.4 / 0.8 = 0.5. Lengths above 1 count as 1, so (3, 4) with
    // length 5 reads (0.6, 0.8). The diagonal case has length 1 and comes back unchanged; treating
    // each axis alone would give (0.2, 0.6).
    const struct {
        const char* label;
        Vector2 fed;
        float deadZone;
        Vector2 read;
    } cases[] = {
        {"centred", {0, 0}, 0.1f, {0, 0}},
        {"inside the dead zone", {0.05f, -0.05f}, 0.1f, {0, 0}},
        {"at the dead zone's edge", {0, 0.2f}, 0.2f, {0, 0}},
        {"halfway beyond it", {0.6f, 0}, 0.2f, {0.5f, 0}},
        {"full tilt", {0, -1}, 0.2f, {0, -1}},
        {"past full tilt is clamped, direction kept", {3, 4}, 0.0f, {0.6f, 0.8f}},
        {"diagonal beyond", {0.6f, 0.8f}, 0.5f, {0.6f, 0.8f}},
        {"no dead zone", {0.01f, 0}, 0.0f, {0.01f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TouchInput::SetDeadZone("Move", c.deadZone);
        InputFeed::SetJoystick("Move", c.fed);
        runtime.Tick();
        EXPECT_NEAR(TouchInput::GetJoystick("Move").x, c.read.x, 1e-5f);
        EXPECT_NEAR(TouchInput::GetJoystick("Move").y, c.read.y, 1e-5f);
    }
    EXPECT_EQ(TouchInput::GetDeadZone("Look"), TouchInput::kDefaultDeadZone);
    TouchInput::SetDeadZone("Look", 5.0f);
    // The setting is capped below 1, since at 1 no range would be left to rescale.
    EXPECT_EQ(TouchInput::GetDeadZone("Look"), 0.99f);
}

TEST_F(TouchInputTest, AJoystickKeepsItsLastAxisUntilFedAgain)
{
    InputFeed::SetJoystick("Move", {0, 1});
    EXPECT_EQ(TouchInput::GetJoystick("Move"), Vector2(0, 0)) << "not before the next frame";
    runtime.RunFrames(3);
    EXPECT_EQ(TouchInput::GetJoystick("Move"), Vector2(0, 1));
    InputFeed::SetJoystick("Move", {0, 0});
    runtime.Tick();
    EXPECT_EQ(TouchInput::GetJoystick("Move"), Vector2(0, 0));
}

TEST_F(TouchInputTest, PadDeltasAddUpOverAFrameAndResetOnTheNext)
{
    InputFeed::AddPadDelta("Look", {3, -1});
    InputFeed::AddPadDelta("Look", {2, 0.5f});
    InputFeed::AddPadDelta("Aim", {1, 1});
    runtime.Tick();
    // The two deltas add up to 3 + 2 and -1 + 0.5, and each pad name has its own sum.
    EXPECT_EQ(TouchInput::GetPadDelta("Look"), Vector2(5, -0.5f));
    EXPECT_EQ(TouchInput::GetPadDelta("Aim"), Vector2(1, 1));
    runtime.Tick();
    EXPECT_EQ(TouchInput::GetPadDelta("Look"), Vector2(0, 0));
    // One NaN component discards the whole delta: its y of 1 is missing from the sum as well. Had
    // it been added, x would have stayed NaN.
    InputFeed::AddPadDelta("Look", {std::numeric_limits<float>::quiet_NaN(), 1});
    InputFeed::AddPadDelta("Look", {1, 0});
    runtime.Tick();
    EXPECT_EQ(TouchInput::GetPadDelta("Look"), Vector2(1, 0)) << "a broken delta is dropped";
}

// Reading a name that was not fed is no error, so game code may ask before any control exists.
TEST_F(TouchInputTest, NamesNeverFedReadAsIdle)
{
    runtime.Tick();
    EXPECT_EQ(TouchInput::GetJoystick("Nothing"), Vector2(0, 0));
    EXPECT_EQ(TouchInput::GetPadDelta("Nothing"), Vector2(0, 0));
    EXPECT_FALSE(TouchInput::GetButton("Nothing"));
    EXPECT_FALSE(TouchInput::GetButtonDown("Nothing"));
    EXPECT_FALSE(TouchInput::GetButtonUp("Nothing"));
}

} // namespace
} // namespace engine
