/*
 * Runs coroutines owned by a behaviour and checks in which frame, phase and order their segments
 * resume. Host offers small coroutines that append to a shared list of steps as they pass each
 * point. A test starts one or more of them under a name, advances the runtime by frames or seconds
 * and compares the list. Starting already runs a routine up to its first real wait, so steps can
 * appear before a frame has passed.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class Host : public Behaviour {
public:
    // Routines running side by side write into this one list, so it also shows the order between
    // them.
    std::vector<std::string> steps;
    bool flag = false;

    Routine WaitSeconds(float seconds)
    {
        steps.push_back("begin");
        co_await Wait(seconds);
        // The frame number is taken on resuming, which lets a test pin the exact frame in which
        // the wait ended.
        steps.push_back("end@" + std::to_string(Time::frameCount()));
    }
    Routine Frames(int count)
    {
        // Each entry is written before its wait, so a count of 3 gives three entries but needs a
        // third resume to leave the loop and end.
        for (int i = 0; i < count; ++i) {
            steps.push_back("frame" + std::to_string(Time::frameCount()));
            co_await NextFrame();
        }
    }
    Routine Inner()
    {
        steps.push_back("inner-begin");
        co_await Wait(0.1f);
        steps.push_back("inner-end");
    }
    Routine Outer()
    {
        steps.push_back("outer-begin");
        // Inner's first segment runs within this await, before Outer gives up control. The next
        // line is reached only after Inner has ended.
        co_await Inner();
        steps.push_back("outer-end");
    }
    Routine UntilFlag()
    {
        // The condition reads the flag through this whenever it is evaluated, so a test can set it
        // between two frames.
        co_await Until([this] { return flag; });
        steps.push_back("flag");
    }
    Routine StopsItself()
    {
        steps.push_back("before-stop");
        // The stop goes by name, so this works only if the routine was started as "self".
        StopRoutine("self");
        steps.push_back("after-stop"); // the segment runs on to its next wait
        co_await NextFrame();
        steps.push_back("never");
    }
    Routine Fails()
    {
        // Waiting first makes the exception come out of a later resume, inside a frame, and not
        // out of StartRoutine.
        co_await NextFrame();
        throw std::runtime_error("jammed");
    }
    Routine Phases()
    {
        co_await EndOfFrame();
        steps.push_back("end-of-frame");
        co_await FixedStep();
        steps.push_back("fixed");
    }
    // The tag is taken by value because a coroutine keeps its parameters in its own frame. A
    // reference to the caller's temporary string would dangle after the first wait.
    Routine Tagged(std::string tag, WaitAwaiter wait)
    {
        co_await std::move(wait);
        steps.push_back(tag);
    }
    Routine Realtime(float seconds)
    {
        co_await WaitRealtime(seconds);
        steps.push_back("realtime");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // Members are built in declaration order and destroyed in reverse, so the runtime is there
    // before Create is called for the host. The host is a plain pointer that the fixture does not
    // delete.
    Runtime runtime;
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
};

TEST_F(RoutineTest, TheFirstSegmentRunsAtOnceAndAWaitResumesAfterScaledSeconds)
{
    host->StartRoutine("wait", host->WaitSeconds(0.5f));
    EXPECT_EQ(host->steps, (std::vector<std::string>{"begin"}));
    // 29 frames of 1/60 s make about 0.483 s, just short of the wait; the Tick below brings the
    // 30th.
    runtime.RunFrames(29);
    EXPECT_EQ(host->steps.size(), 1u);
    runtime.Tick();
    ASSERT_EQ(host->steps.size(), 2u);
    EXPECT_EQ(host->steps[1], "end@30"); // 0.5 s at 60 frames a second
}

TEST_F(RoutineTest, AZeroWaitAndNextFrameResumeInTheFollowingFrame)
{
    host->StartRoutine("frames", host->Frames(3));
    // "frame0" was written on starting. The first two frames add "frame1" and "frame2", and the
    // third lets the loop run out, so the name is no longer running.
    runtime.RunFrames(3);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"frame0", "frame1", "frame2"}));
    EXPECT_FALSE(host->IsRoutineRunning("frames"));
}

TEST_F(RoutineTest, StoppingByNameStopsEveryRoutineOfThatNameOnly)
{
    host->StartRoutine("timer", host->WaitSeconds(0.1f));
    host->StartRoutine("timer", host->WaitSeconds(0.1f));
    host->StartRoutine("other", host->WaitSeconds(0.1f));
    host->StopRoutine("timer");
    EXPECT_FALSE(host->IsRoutineRunning("timer"));
    runtime.RunFor(0.2f);
    // All three first segments ran before the stop, so "begin" stays in the list three times. One
    // "end" from the remaining routine makes four steps.
    EXPECT_EQ(std::count(host->steps.begin(), host->steps.end(), "begin"), 3);
    EXPECT_EQ(host->steps.size(), 4u) << "only the routine named 'other' finished";
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingDoesNot)
{
    host->StartRoutine("kept", host->WaitSeconds(0.1f));
    host->SetEnabled(false);
    runtime.RunFor(0.2f);
    EXPECT_EQ(host->steps.size(), 2u);

    host->SetEnabled(true);
    host->StartRoutine("lost", host->WaitSeconds(0.1f));
    // The object is active again before a frame passes, which shows that the routine is dropped at
    // deactivation and not merely paused. Two earlier steps and one new "begin" make three.
    host->gameObject().SetActive(false);
    host->gameObject().SetActive(true);
    runtime.RunFor(0.2f);
    EXPECT_EQ(host->steps.size(), 3u) << "the stopped routine never resumed";
}

TEST_F(RoutineTest, AnInactiveObjectRefusesToStartARoutine)
{
    host->gameObject().SetActive(false);
    LogCapture log;
    const RoutineHandle handle = host->StartRoutine("refused", host->WaitSeconds(0.1f));
    EXPECT_FALSE(handle);
    // Calling WaitSeconds only creates the coroutine; StartRoutine is what runs its first segment.
    // A refused start therefore leaves no "begin" behind.
    EXPECT_TRUE(host->steps.empty());
    EXPECT_TRUE(log.Contains("couldn't be started because the game object 'Host' is inactive"));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItInsideAndResumesWhenItEnds)
{
    host->StartRoutine("outer", host->Outer());
    EXPECT_EQ(host->steps, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    runtime.RunFor(0.15f);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));

    host->steps.clear();
    host->StartRoutine("outer", host->Outer());
    host->StopRoutine("outer"); // stopping the outer one takes the inner one with it
    runtime.RunFor(0.15f);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"outer-begin", "inner-begin"}));
}

TEST_F(RoutineTest, UntilGoesOnInTheFirstFrameWhereTheConditionHolds)
{
    host->StartRoutine("until", host->UntilFlag());
    runtime.RunFrames(3);
    EXPECT_TRUE(host->steps.empty());
    host->flag = true;
    runtime.Tick();
    EXPECT_EQ(host->steps, (std::vector<std::string>{"flag"}));

    host->steps.clear();
    host->StartRoutine("until", host->UntilFlag()); // already true: no wait at all
    EXPECT_EQ(host->steps, (std::vector<std::string>{"flag"}));
}

TEST_F(RoutineTest, ARoutineStoppingItselfFinishesItsSegmentAndNeverResumes)
{
    host->StartRoutine("self", host->StopsItself());
    // Three frames give the routine every chance to pass its NextFrame wait, so a missing "never"
    // means it was dropped there.
    runtime.RunFrames(3);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"before-stop", "after-stop"}));
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndEnds)
{
    LogCapture log;
    host->StartRoutine("fails", host->Fails());
    // The first of these frames resumes the routine and it throws. The exception ends up in the
    // log and does not leave RunFrames.
    runtime.RunFrames(2);
    EXPECT_TRUE(log.Contains("Routine 'fails' on 'Host' failed: jammed"));
    EXPECT_FALSE(host->IsRoutineRunning("fails"));
}

TEST_F(RoutineTest, EndOfFrameAndFixedStepWaitsResumeInTheirPhases)
{
    host->StartRoutine("phases", host->Phases());
    runtime.Tick();
    EXPECT_EQ(host->steps, (std::vector<std::string>{"end-of-frame"}));
    runtime.RunFrames(2); // a fixed step comes within two frames of 1/60 s
    EXPECT_EQ(host->steps, (std::vector<std::string>{"end-of-frame", "fixed"}));
}

TEST_F(RoutineTest, RealtimeWaitsRunOnWhileTimeStandsStill)
{
    // With a scale of 0 the scaled clock stands still and that routine stays at "begin", while the
    // 0.1 s of real time still run out within the run.
    Time::SetTimeScale(0.0f);
    host->StartRoutine("scaled", host->WaitSeconds(0.1f));
    host->StartRoutine("real", host->Realtime(0.1f));
    runtime.RunFor(0.2f);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"begin", "realtime"}));
}

TEST_F(RoutineTest, RoutinesDueInTheSameFrameResumeInTheOrderTheyStarted)
{
    // Frames of 0.1 s: the condition holds and every timer runs out in the second frame, the
    // shortest wait last started.
    host->StartRoutine("a", host->Tagged("long", Wait(0.15f)));
    host->StartRoutine("b", host->Tagged("until", Until([this] { return host->flag; })));
    host->StartRoutine("c", host->Tagged("short", Wait(0.11f)));
    host->StartRoutine("d", host->Tagged("realtime", WaitRealtime(0.11f)));
    host->StartRoutine("e", host->Tagged("next", NextFrame()));
    // At 0.1 s neither 0.15 nor 0.11 has been reached and the flag is still false, so only the
    // NextFrame routine goes on.
    runtime.Tick(0.1f);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"next"}));
    host->flag = true;
    runtime.Tick(0.1f);
    // At 0.2 s all four are due. "long" comes before "short" although its time ran out later,
    // because the order of starting decides.
    EXPECT_EQ(host->steps, (std::vector<std::string>{"next", "long", "until", "short", "realtime"}));
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines)
{
    host->StartRoutine("wait", host->WaitSeconds(0.1f));
    const RoutineHandle handle = host->StartRoutine("wait2", host->WaitSeconds(0.1f));
    EXPECT_TRUE(handle);
    Object::Destroy(&host->gameObject());
    // Running frames after Destroy gives the removal time to take effect before the handle is read
    // again. The handle then turns false, though its 0.1 s wait was never stopped by name.
    runtime.RunFor(0.2f);
    EXPECT_FALSE(handle);
}

} // namespace
} // namespace engine
