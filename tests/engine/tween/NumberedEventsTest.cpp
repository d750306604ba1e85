/*
 * Tests a process-wide event channel in which listeners subscribe to a number, or to an enum value
 * used as one, and receive an optional payload. The fixture's handlers append names to a list, so
 * the tests can compare which ones ran and in what order. Further tests change the listeners
 * during a dispatch, throw from handlers and remove listeners repeatedly.
 */
#include "engine/core/Log.h"
#include "engine/tween/NumberedEvents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::ElementsAre;

enum class Flow { Pause = 11, Continue = 12 };

// The channel is process-wide: every test starts and ends with it empty.
class NumberedEventsTest : public testing::Test {
protected:
    NumberedEventsTest() { NumberedEvents::Clear(); }
    ~NumberedEventsTest() override { NumberedEvents::Clear(); }

    // The handler keeps a pointer to the fixture, so it must not outlive it; the Clear in the
    // destructor drops it in time. The name is copied into the handler.
    NumberedEvents::Handler Record(std::string name)
    {
        return [this, name](const std::any&) { calls.push_back(name); };
    }

    std::vector<std::string> calls;
};

TEST_F(NumberedEventsTest, HandlersOfANumberRunInOrderWithThePayload)
{
    std::vector<int> payloads;
    bool sawEmpty = false;
    NumberedEvents::AddListener(4, Record("first"));
    NumberedEvents::AddListener(4, [&](const std::any& payload) {
        // A dispatch without an argument delivers an empty std::any, and any_cast would throw on
        // that.
        if (!payload.has_value()) sawEmpty = true;
        else payloads.push_back(std::any_cast<int>(payload));
    });
    NumberedEvents::AddListener(5, Record("other number"));
    NumberedEvents::AddListener(Flow::Pause, Record("pause"));

    NumberedEvents::Dispatch(4, 250);
    NumberedEvents::Dispatch(4);
    NumberedEvents::Dispatch(Flow::Pause);
    NumberedEvents::Dispatch(99, std::string("nobody listens"));
    EXPECT_THAT(calls, ElementsAre("first", "first", "pause"));
    EXPECT_THAT(payloads, ElementsAre(250));
    EXPECT_TRUE(sawEmpty);
    EXPECT_EQ(NumberedEvents::ListenerCount(4), 2u);
    EXPECT_EQ(NumberedEvents::ListenerCount(Flow::Continue), 0u);
}

TEST_F(NumberedEventsTest, ChangesMadeDuringADispatchTakeEffectFromTheNext)
{
    NumberedEvents::Token removed = 0;
    // During the first dispatch this handler removes the second listener and adds a third. That
    // round still runs "removed" and not yet "added"; the next one runs them the other way round.
    NumberedEvents::AddListener(1, [&](const std::any&) {
        calls.push_back("changer");
        // Zero marks the change as done, so the second dispatch adds nothing more. It can serve as
        // a marker because real tokens are not 0.
        if (removed == 0) return;
        NumberedEvents::RemoveListener(removed);
        removed = 0;
        NumberedEvents::AddListener(1, Record("added"));
    });
    removed = NumberedEvents::AddListener(1, Record("removed"));

    NumberedEvents::Dispatch(1);
    EXPECT_THAT(calls, ElementsAre("changer", "removed"));
    calls.clear();
    NumberedEvents::Dispatch(1);
    EXPECT_THAT(calls, ElementsAre("changer", "added"));
}

TEST_F(NumberedEventsTest, AThrowingHandlerIsLoggedAndTheOthersStillRun)
{
    NumberedEvents::AddListener(7, [](const std::any&) { throw std::runtime_error("broken window"); });
    NumberedEvents::AddListener(7, Record("after the failure"));
    // An int is no std::exception, so it has no message to log, but it must be caught and logged
    // all the same. That makes two errors.
    NumberedEvents::AddListener(7, [](const std::any&) { throw 42; });
    NumberedEvents::AddListener(7, Record("last"));

    LogCapture capture;
    NumberedEvents::Dispatch(7);
    EXPECT_THAT(calls, ElementsAre("after the failure", "last"));
    ASSERT_EQ(capture.errors().size(), 2u);
    EXPECT_TRUE(capture.Contains("numbered event 7"));
    EXPECT_TRUE(capture.Contains("broken window"));
}

TEST_F(NumberedEventsTest, RemovedAndClearedListenersHearNothingMore)
{
    const NumberedEvents::Token first = NumberedEvents::AddListener(2, Record("first"));
    NumberedEvents::AddListener(2, Record("second"));
    NumberedEvents::AddListener(3, Record("third"));
    EXPECT_NE(first, 0u);

    NumberedEvents::RemoveListener(first);
    // Removing the same token again, or the token 0, must do nothing and leave the second listener
    // in place.
    NumberedEvents::RemoveListener(first);
    NumberedEvents::RemoveListener(0);
    NumberedEvents::Dispatch(2);
    EXPECT_THAT(calls, ElementsAre("second"));

    NumberedEvents::Clear();
    NumberedEvents::Dispatch(2);
    NumberedEvents::Dispatch(3);
    EXPECT_THAT(calls, ElementsAre("second"));
    EXPECT_EQ(NumberedEvents::ListenerCount(2), 0u);
    // Tokens are never handed out twice, even after Clear.
    EXPECT_NE(NumberedEvents::AddListener(2, Record("again")), first);
}

} // namespace
} // namespace engine
