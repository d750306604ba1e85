/*
 * Drives tweens and sequences through a headless runtime and checks the values they write, the
 * callbacks they fire and the state their handles report. The fixture creates a runtime, one
 * object and a gauge with a plain number, and time moves only when a test ticks the runtime.
 * Mostly linear eases keep expected values to simple proportions, such as half the distance after
 * half the time. Where a tween ends, comparisons are often exact, because the end value itself
 * must be written and not a rounded neighbour. Many tests are tables of cases that share the
 * fixture's objects and reset them between rounds.
 */
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::ElementsAre;

// A component with one animated number, standing in for an image's alpha or a slider's value.
class Gauge : public Component {
public:
    float value = 0.0f;
};

// Compares each component by itself, so the tolerance is not a distance. The failure text shows
// both vectors.
testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f)
{
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance))))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << fmt::format("({}, {}, {}) is not near ({}, {}, {})", actual.x, actual.y,
                                                      actual.z, expected.x, expected.y, expected.z);
}

// Records callbacks by name; a run of updates counts as one, since the number of frames isn't
// what these tests are about.
class CallbackLog {
public:
    // The function returned keeps a pointer to this log, so the log must outlive the tweens that
    // call it. The calls update, update, step, update are stored as update, step, update.
    std::function<void()> Note(std::string name)
    {
        return [this, name] {
            if (name != "update" || entries.empty() || entries.back() != "update") entries.push_back(name);
        };
    }
    std::vector<std::string> entries;
};

class TweenTest : public testing::Test {
protected:
    // Bound to the gauge as its target, so it ends with that component. The getter supplies the
    // start value, and the linear ease makes progress equal to the share of the duration that has
    // passed.
    Tween FloatTween(float end, float duration)
    {
        return Tweens::To<float>(
                   gauge, [this] { return gauge->value; }, [this](const float& value) { gauge->value = value; }, end,
                   duration)
            .SetEase(Ease::Linear);
    }

    // Members are initialised in the order written: the runtime stands before the object is
    // created, and the object before its transform and gauge are taken from it. Moving a line here
    // would change that order.
    Runtime runtime;
    GameObject* object = GameObject::Create("Mover");
    Transform& transform = object->transform();
    Gauge* gauge = object->AddComponent<Gauge>();
};

// At the default frame time 60 frames make one second, so 30 frames give half the way. After 59
// the tween must still be playing, and the 60th must write the exact end and finish it.
TEST_F(TweenTest, MoveReachesItsEndExactlyOnTheFrameItsDurationRunsOut)
{
    Tween move = Tweens::Move(transform, Vector3(10.0f, -4.0f, 2.0f), 1.0f).SetEase(Ease::Linear);
    runtime.RunFrames(30);
    EXPECT_TRUE(Near(transform.position(), {5.0f, -2.0f, 1.0f}));
    runtime.RunFrames(29);
    EXPECT_LT(transform.position().x, 10.0f);
    EXPECT_TRUE(move.IsPlaying());

    runtime.Tick();
    EXPECT_EQ(glm::vec3(transform.position()), glm::vec3(10.0f, -4.0f, 2.0f));
    EXPECT_FALSE(move.IsActive());

    // Whatever the frame time, including those whose float sums fall just short of the duration.
    struct Case {
        float frameSeconds;
        int frames;
    };
    // Each pair multiplies to 0.3 seconds, such as 18 frames of a sixtieth or 3 of 0.1.
    const Case cases[] = {{1.0f / 60.0f, 18}, {0.1f, 3}, {0.05f, 6}, {1.0f / 30.0f, 9}, {0.3f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameSeconds);
        Tween tween = Tweens::LocalMoveY(transform, 3.0f, 0.3f);
        // For the single long frame this runs zero frames, and the tween must count as playing
        // before its first step.
        runtime.RunFrames(c.frames - 1, c.frameSeconds);
        EXPECT_TRUE(tween.IsPlaying());
        runtime.Tick(c.frameSeconds);
        EXPECT_EQ(transform.localPosition().y, 3.0f);
        EXPECT_FALSE(tween.IsActive());
        // Back to y = 0, so that the next case has a distance to cover again.
        transform.SetLocalPosition(Vector3(0.0f, 0.0f, 0.0f));
    }
}

TEST_F(TweenTest, EachTransformShortcutLandsOnItsEndInItsOwnSpace)
{
    // Under a moved, turned parent, so that world and local values differ.
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition(Vector3(5.0f, 0.0f, 0.0f));
    parent->transform().SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));

    struct Case {
        const char* name;
        std::function<Tween(Transform&)> start;
        std::function<glm::vec3(const Transform&)> read;
        glm::vec3 expected;
    };
    // A rotation is checked by its angle to the wanted one, put into the x component with 0
    // expected. That way rotations fit the same table as positions and scales.
    const auto angleTo = [](const glm::vec3& degrees) {
        return [degrees](const Transform& moved) {
            return glm::vec3(Quaternion::Angle(moved.rotation(), Quaternion::Euler(degrees)), 0.0f, 0.0f);
        };
    };
    const auto localAngleTo = [](const glm::vec3& degrees) {
        return [degrees](const Transform& moved) {
            return glm::vec3(Quaternion::Angle(moved.localRotation(), Quaternion::Euler(degrees)), 0.0f, 0.0f);
        };
    };
    // The child sits at local (0, 1, 0), which is (5, 1, 0) in the world, since the parent's turn
    // about y leaves that offset alone. So MoveX to 7 must end at (7, 1, 0) in world space, while
    // LocalMoveY to 4 ends at local (0, 4, 0).
    const Case cases[] = {
        {"Move", [](Transform& t) { return Tweens::Move(t, Vector3(1.0f, 2.0f, 3.0f), 0.5f); },
         [](const Transform& t) { return glm::vec3(t.position()); }, {1.0f, 2.0f, 3.0f}},
        {"LocalMove", [](Transform& t) { return Tweens::LocalMove(t, Vector3(1.0f, 2.0f, 3.0f), 0.5f); },
         [](const Transform& t) { return glm::vec3(t.localPosition()); }, {1.0f, 2.0f, 3.0f}},
        {"MoveX keeps the other axes", [](Transform& t) { return Tweens::MoveX(t, 7.0f, 0.5f); },
         [](const Transform& t) { return glm::vec3(t.position()); }, {7.0f, 1.0f, 0.0f}},
        {"MoveZ", [](Transform& t) { return Tweens::MoveZ(t, -3.0f, 0.5f); },
         [](const Transform& t) { return glm::vec3(t.position()); }, {5.0f, 1.0f, -3.0f}},
        {"LocalMoveY keeps the other axes", [](Transform& t) { return Tweens::LocalMoveY(t, 4.0f, 0.5f); },
         [](const Transform& t) { return glm::vec3(t.localPosition()); }, {0.0f, 4.0f, 0.0f}},
        {"uniform Scale", [](Transform& t) { return Tweens::Scale(t, 3.0f, 0.5f); },
         [](const Transform& t) { return glm::vec3(t.localScale()); }, {3.0f, 3.0f, 3.0f}},
        {"Scale", [](Transform& t) { return Tweens::Scale(t, Vector3(1.0f, 2.0f, 0.5f), 0.5f); },
         [](const Transform& t) { return glm::vec3(t.localScale()); }, {1.0f, 2.0f, 0.5f}},
        {"Rotate", [](Transform& t) { return Tweens::Rotate(t, Vector3(0.0f, 45.0f, 0.0f), 0.5f); },
         angleTo({0.0f, 45.0f, 0.0f}), {0.0f, 0.0f, 0.0f}},
        {"LocalRotate", [](Transform& t) { return Tweens::LocalRotate(t, Vector3(30.0f, 0.0f, 10.0f), 0.5f); },
         localAngleTo({30.0f, 0.0f, 10.0f}), {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* moved = GameObject::Create(c.name, &parent->transform());
        moved->transform().SetLocalPosition(Vector3(0.0f, 1.0f, 0.0f));
        Tween tween = c.start(moved->transform()).SetEase(Ease::Linear);
        // Half a second is 30 frames. One frame before the end the value must still be short of
        // its target, which catches a tween that finishes early.
        runtime.RunFrames(29);
        EXPECT_FALSE(Near(c.read(moved->transform()), c.expected, 1e-4f));
        EXPECT_TRUE(tween.IsPlaying());
        runtime.Tick();
        EXPECT_TRUE(Near(c.read(moved->transform()), c.expected));
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, EasesTakeTheirShapeAtKeyPoints)
{
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The in-out eases are sampled in both halves, as their formula changes in the middle:
    // InOutQuad gives 0.125 at a quarter and 0.875 at three quarters. The back eases leave the
    // range from 0 to 1, and the four OutBounce points fall in its four arcs.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InSine, 0.5f, 0.2928932f},  {Ease::OutSine, 0.5f, 0.7071068f}, {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InOutSine, 0.5f, 0.5f},     {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 0.25f, 0.4726563f}, {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutBounce, 0.8f, 0.94f},
        {Ease::OutBounce, 0.95f, 0.9845313f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;

    // Walks the enum by number from Linear to OutBounce, so an ease added after OutBounce needs
    // this bound moved. Input below 0 or above 1 is clamped, and the ends are exact even for eases
    // that overshoot on the way.
    for (int ease = static_cast<int>(Ease::Linear); ease <= static_cast<int>(Ease::OutBounce); ++ease) {
        EXPECT_EQ(Easing::Evaluate(static_cast<Ease>(ease), 0.0f), 0.0f) << ease;
        EXPECT_EQ(Easing::Evaluate(static_cast<Ease>(ease), 1.0f), 1.0f) << ease;
        EXPECT_EQ(Easing::Evaluate(static_cast<Ease>(ease), -0.5f), 0.0f) << ease;
        EXPECT_EQ(Easing::Evaluate(static_cast<Ease>(ease), 1.5f), 1.0f) << ease;
    }
}

TEST_F(TweenTest, ATweenFollowsItsEaseOrItsOwnCurve)
{
    Tweens::LocalMoveX(transform, 8.0f, 1.0f).SetEase(Ease::OutQuad);
    // A curve that goes out and comes back: it needn't end at 1.
    FloatTween(2.0f, 1.0f).SetEase([](float t) { return 4.0f * t * (1.0f - t); });
    // OutQuad at one half is 0.75, so x is 6 of 8. The curve gives 4 * 0.5 * 0.5 = 1 there, the
    // full value of 2, and falls back to 0 at the end.
    runtime.RunFor(0.5f);
    EXPECT_NEAR(transform.localPosition().x, 6.0f, 1e-3f);
    EXPECT_NEAR(gauge->value, 2.0f, 1e-3f);
    runtime.RunFor(0.5f);
    EXPECT_NEAR(gauge->value, 0.0f, 1e-3f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds)
{
    CallbackLog log;
    Tween move = Tweens::LocalMoveX(transform, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart(log.Note("start"));
    runtime.RunFor(0.25f);
    // Set while the tween waits: it starts from here.
    transform.SetLocalPosition(Vector3(4.0f, 0.0f, 0.0f));
    runtime.RunFor(0.2f);
    EXPECT_EQ(transform.localPosition().x, 4.0f);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(move.IsPlaying());
    // Elapsed does not count the delay.
    EXPECT_EQ(move.Elapsed(), 0.0f);

    // One second has now passed, half of it delay. The tween is half way from the changed start of
    // 4 to its end at 10, which is 7.
    runtime.RunFor(0.55f);
    EXPECT_THAT(log.entries, ElementsAre("start"));
    EXPECT_NEAR(move.Elapsed(), 0.5f, 1e-4f);
    EXPECT_NEAR(transform.localPosition().x, 7.0f, 1e-3f);
    runtime.RunFor(0.5f);
    EXPECT_EQ(transform.localPosition().x, 10.0f);
    EXPECT_FALSE(move.IsActive());

    // The part of a frame left over after the delay already plays.
    Tween late = FloatTween(1.0f, 1.0f).SetDelay(0.25f);
    // Three frames of 0.1 make 0.3 seconds, and 0.05 of that lie beyond the delay of 0.25.
    runtime.RunFrames(3, 0.1f);
    EXPECT_NEAR(late.Elapsed(), 0.05f, 1e-5f);
}

TEST_F(TweenTest, LoopTypesRepeatRestartBackAndForthOrOnward)
{
    struct Case {
        LoopType type;
        // Read at 0.25, 1.25 and 2 seconds of a tween with two one-second loops. In the second
        // loop Restart begins again at 0, Yoyo runs back from 1 and Incremental goes on from 1
        // towards 2.
        float atQuarter, atFirstQuarterOfSecondLoop, atEnd;
    };
    const Case cases[] = {
        {LoopType::Restart, 0.25f, 0.25f, 1.0f},
        {LoopType::Yoyo, 0.25f, 0.75f, 0.0f},
        {LoopType::Incremental, 0.25f, 1.25f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        gauge->value = 0.0f;
        int steps = 0;
        int completions = 0;
        Tween tween = FloatTween(1.0f, 1.0f).SetLoops(2, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            ++completions;
        });
        runtime.RunFor(0.25f);
        EXPECT_NEAR(gauge->value, c.atQuarter, 1e-4f);
        runtime.RunFor(1.0f);
        EXPECT_NEAR(gauge->value, c.atFirstQuarterOfSecondLoop, 1e-4f);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(tween.CompletedLoops(), 1);
        runtime.RunFor(0.75f);
        EXPECT_EQ(gauge->value, c.atEnd);
        // The last loop counts as a step as well, so two loops give two steps and one completion.
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tween.IsActive());
    }

    // Endless loops never complete.
    gauge->value = 0.0f;
    Tween endless = FloatTween(1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    // Eleven loops are done and the twelfth runs backwards, as each second one does. A quarter of
    // the way down from 1 is 0.75.
    runtime.RunFor(11.25f);
    EXPECT_NEAR(gauge->value, 0.75f, 1e-3f);
    EXPECT_EQ(endless.CompletedLoops(), 11);
    EXPECT_TRUE(endless.IsPlaying());
}

TEST_F(TweenTest, RelativeEndsAreOffsetsAndFromPlaysTowardsTheCurrentValue)
{
    transform.SetLocalPosition(Vector3(2.0f, 0.0f, 0.0f));
    Tweens::LocalMove(transform, Vector3(1.0f, 1.0f, 0.0f), 0.5f).SetRelative().SetDelay(0.25f);
    runtime.Tick();
    // Moved while the tween still waits, so the offset of (1, 1, 0) is added to x = 5 and not to
    // the 2 it had when the tween was made.
    transform.SetLocalPosition(Vector3(5.0f, 0.0f, 0.0f));
    runtime.RunFor(1.0f);
    EXPECT_TRUE(Near(transform.localPosition(), {6.0f, 1.0f, 0.0f}));

    // From jumps at once, so that a delayed fade-in doesn't flash the final value first.
    gauge->value = 1.0f;
    // From swaps the direction: the gauge starts at the given 0 and runs to the 1 it held. After
    // one second, half of it delay, it stands at 0.5.
    Tween fadeIn = FloatTween(0.0f, 1.0f).SetDelay(0.5f).From();
    EXPECT_EQ(gauge->value, 0.0f);
    runtime.RunFor(1.0f);
    EXPECT_NEAR(gauge->value, 0.5f, 1e-3f);
    runtime.RunFor(0.5f);
    EXPECT_EQ(gauge->value, 1.0f);

    gauge->value = 5.0f;
    // The offset is added to the current 5, so the gauge jumps to 7 and runs back to 5. From acts
    // at once, so SetRelative comes before it.
    FloatTween(2.0f, 1.0f).SetRelative().From();
    EXPECT_EQ(gauge->value, 7.0f);
    runtime.RunFor(1.0f);
    EXPECT_EQ(gauge->value, 5.0f);
}

TEST_F(TweenTest, TimeScaleSlowsScaledTweensButNotThoseThatIgnoreIt)
{
    struct Case {
        float timeScale;
        bool ignoreTimeScale;
        float expectedAfterHalfASecond;
    };
    const Case cases[] = {
        {1.0f, false, 0.5f}, {0.5f, false, 0.25f}, {0.0f, false, 0.0f}, {0.0f, true, 0.5f}, {2.0f, true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("time scale {}, ignored {}", c.timeScale, c.ignoreTimeScale));
        Time::SetTimeScale(c.timeScale);
        gauge->value = 0.0f;
        Tween tween = FloatTween(1.0f, 1.0f).SetIgnoreTimeScale(c.ignoreTimeScale);
        // Runs half a second of unscaled time. At scale 0.5 a scaled tween gets 0.25 seconds of it
        // and at scale 0 nothing, while one that ignores the scale gets the full half second even
        // at scale 2.
        runtime.RunFor(0.5f);
        EXPECT_NEAR(gauge->value, c.expectedAfterHalfASecond, 1e-4f);
        // The tween is not finished yet and would go on writing to the gauge during the next case.
        tween.Kill();
    }

    // A window that opens while the game is paused still finishes.
    Time::SetTimeScale(0.0f);
    bool finished = false;
    FloatTween(1.0f, 0.3f).SetIgnoreTimeScale().OnComplete([&] { finished = true; });
    runtime.RunFor(0.3f);
    EXPECT_TRUE(finished);
}

// Covers a tween on a component, one on a transform and one still in its delay. Once the object is
// gone, none of them may call back, neither for an update nor for a completion or a late start.
TEST_F(TweenTest, DestroyingTheTargetEndsItsTweensSilently)
{
    int callbacks = 0;
    const auto count = [&] { ++callbacks; };
    Tween value = FloatTween(1.0f, 1.0f).OnUpdate(count).OnComplete(count);
    Tween move = Tweens::LocalMove(transform, Vector3(1.0f, 0.0f, 0.0f), 1.0f).OnComplete(count);
    Tween waiting = Tweens::Scale(transform, 2.0f, 1.0f).SetDelay(0.5f).OnStart(count);
    runtime.RunFor(0.25f);
    ASSERT_TRUE(value.IsActive() && move.IsActive() && waiting.IsActive());

    Object::Destroy(object);
    callbacks = 0;
    runtime.Tick(); // the object goes at the end of this frame
    // The frame that removes the object may still have stepped the tweens, so counting starts
    // again after it.
    callbacks = 0;
    runtime.RunFor(1.0f);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(value.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(waiting.IsActive());
    // The handles stay safe.
    value.SetEase(Ease::InQuad).Complete();
    move.Restart();
    // Also shows that the calls on dead handles above brought nothing back to life.
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksComeInOrderAcrossLoops)
{
    CallbackLog log;
    FloatTween(1.0f, 0.5f)
        .SetLoops(2)
        .OnStart(log.Note("start"))
        .OnUpdate(log.Note("update"))
        .OnStepComplete(log.Note("step"))
        .OnComplete(log.Note("complete"));
    runtime.RunFor(1.5f);
    // Each loop reports its updates before its step, the start comes once for both loops, and the
    // completion follows the last step.
    EXPECT_THAT(log.entries, ElementsAre("start", "update", "step", "update", "step", "complete"));
}

// Ends a half-played tween in three ways. Complete and Kill(true) write the end value of 1 and
// report completion, while a plain Kill leaves the gauge at 0.5 and stays silent. Running on for
// another second must change nothing.
TEST_F(TweenTest, CompleteAndKillEndATweenWithOrWithoutItsCompletion)
{
    struct Case {
        const char* name;
        std::function<void(Tween&)> end;
        float expectedValue;
        std::vector<std::string> expectedLog;
    };
    const Case cases[] = {
        {"Complete", [](Tween& t) { t.Complete(); }, 1.0f, {"start", "update", "complete"}},
        {"Kill with completion", [](Tween& t) { t.Kill(true); }, 1.0f, {"start", "update", "complete"}},
        {"Kill", [](Tween& t) { t.Kill(); }, 0.5f, {"start", "update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gauge->value = 0.0f;
        CallbackLog log;
        Tween tween = FloatTween(1.0f, 1.0f).OnStart(log.Note("start")).OnUpdate(log.Note("update")).OnComplete(
            log.Note("complete"));
        runtime.RunFor(0.5f);
        c.end(tween);
        EXPECT_NEAR(gauge->value, c.expectedValue, 1e-4f);
        EXPECT_FALSE(tween.IsActive());
        runtime.RunFor(1.0f);
        EXPECT_NEAR(gauge->value, c.expectedValue, 1e-4f);
        EXPECT_EQ(log.entries, c.expectedLog);
        // A dead handle ignores everything and answers as dead.
        tween.Play().SetDelay(1.0f).OnComplete(log.Note("late"));
        tween.Restart();
        tween.Complete();
        EXPECT_FALSE(tween.IsPlaying());
        EXPECT_EQ(tween.Elapsed(), 0.0f);
        EXPECT_EQ(log.entries, c.expectedLog);
    }

    // Completing during the delay still starts the tween first.
    CallbackLog log;
    gauge->value = 0.0f;
    // No frame runs here: the start callback, the end value and the completion all happen inside
    // the call to Complete.
    FloatTween(3.0f, 1.0f).SetDelay(5.0f).OnStart(log.Note("start")).OnComplete(log.Note("complete")).Complete();
    EXPECT_EQ(gauge->value, 3.0f);
    EXPECT_THAT(log.entries, ElementsAre("start", "complete"));

    // A handle that was not attached to a tween takes the same calls as a dead one and does
    // nothing.
    Tween empty;
    empty.SetEase(Ease::OutBack).Kill(true);
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, PauseHoldsAndAKeptTweenCanBeReplayed)
{
    CallbackLog log;
    // Without SetAutoKill(false) the handle would be dead after completion, and Restart would have
    // nothing to replay.
    Tween tween = FloatTween(1.0f, 1.0f).SetAutoKill(false).OnStart(log.Note("start")).OnComplete(log.Note("complete"));
    runtime.RunFor(0.25f);
    tween.Pause();
    runtime.RunFor(1.0f);
    EXPECT_NEAR(gauge->value, 0.25f, 1e-4f);
    EXPECT_NEAR(tween.Elapsed(), 0.25f, 1e-4f);
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    // Only 0.75 seconds were left, so the tween completes during this run and stays active,
    // complete and not playing.
    runtime.RunFor(1.0f);
    EXPECT_EQ(gauge->value, 1.0f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());

    tween.Restart();
    // Restart writes the start value at once and not on the next frame. The start callback fires
    // again for the replay, as the log below shows.
    EXPECT_EQ(gauge->value, 0.0f);
    runtime.RunFor(0.5f);
    EXPECT_NEAR(gauge->value, 0.5f, 1e-4f);
    EXPECT_THAT(log.entries, ElementsAre("start", "complete", "start"));
}

TEST_F(TweenTest, KillsByIdAndByTargetReachOnlyTheirOwn)
{
    GameObject* other = GameObject::Create("Other");
    Tween moving = Tweens::LocalMove(transform, Vector3(1.0f, 0.0f, 0.0f), 1.0f);
    Tween scaling = Tweens::Scale(transform, 2.0f, 1.0f).SetId("pulse");
    Tween fading = FloatTween(1.0f, 1.0f);
    Tween elsewhere = Tweens::Scale(other->transform(), 2.0f, 1.0f).SetId("pulse");
    // Has no target, so killing by object cannot reach it; only its id or its handle can.
    Tween unbound = Tweens::To<float>([] { return 0.0f; }, [](const float&) {}, 1.0f, 1.0f).SetId("spin");
    runtime.Tick();

    EXPECT_TRUE(Tweens::IsTweening(*object));
    // By the game object: the tweens bound to its transform and its components go with it.
    EXPECT_EQ(Tweens::KillAll(*object), 3);
    EXPECT_FALSE(moving.IsActive() || scaling.IsActive() || fading.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(*object));
    EXPECT_TRUE(elsewhere.IsActive());

    bool completed = false;
    elsewhere.OnComplete([&] { completed = true; });
    // Two tweens were given this id, but the one on the first object is already dead, so the count
    // is 1. Passing true moves the scale to its end and fires the completion.
    EXPECT_EQ(Tweens::Kill("pulse", true), 1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(glm::vec3(other->transform().localScale()), glm::vec3(2.0f));
    EXPECT_TRUE(unbound.IsActive());
    EXPECT_EQ(Tweens::Kill("pulse"), 0);
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 1);
}

// The killer is made first and its update runs before the victim's in the same step, so the victim
// must not update even once. The handles are declared before the callbacks because those capture
// them by reference.
TEST_F(TweenTest, CallbacksMayKillAndCreateTweensDuringTheStep)
{
    Tween victim;
    Tween spawned;
    int victimUpdates = 0;
    int spawnedUpdates = 0;
    int selfKillerUpdates = 0;
    Tween selfKiller;
    Tween killer = FloatTween(1.0f, 1.0f).OnUpdate([&] {
        // Lets the change happen only once; without it each later frame would create another
        // tween.
        if (!victim.IsActive() || spawned.IsActive()) return;
        victim.Kill();
        spawned = Tweens::To<float>([] { return 0.0f; }, [](const float&) {}, 1.0f, 1.0f).OnUpdate([&] {
            ++spawnedUpdates;
        });
    });
    victim = Tweens::To<float>([] { return 0.0f; }, [](const float&) {}, 1.0f, 1.0f).OnUpdate([&] { ++victimUpdates; });
    selfKiller = Tweens::To<float>([] { return 0.0f; }, [](const float&) {}, 1.0f, 1.0f).OnUpdate([&] {
        ++selfKillerUpdates;
        selfKiller.Kill();
    });

    // In this one frame the killer ends the victim and creates the spawned tween, and the third
    // tween ends itself from its own update.
    runtime.Tick();
    EXPECT_EQ(victimUpdates, 0);
    EXPECT_EQ(selfKillerUpdates, 1);
    EXPECT_TRUE(spawned.IsActive());
    // Made during the step, it moves from the next frame.
    EXPECT_EQ(spawnedUpdates, 0);
    runtime.RunFrames(3);
    EXPECT_EQ(victimUpdates, 0);
    EXPECT_EQ(selfKillerUpdates, 1);
    EXPECT_EQ(spawnedUpdates, 3);
    EXPECT_TRUE(killer.IsActive());

    // Restarting from OnComplete keeps a tween alive.
    int rounds = 0;
    Tween again;
    again = FloatTween(1.0f, 0.25f).OnComplete([&] {
        // Restarts after the first and second completion but not after the third. Three rounds of
        // 0.25 seconds fit into the one second run below.
        if (++rounds < 3) again.Restart();
    });
    runtime.RunFor(1.0f);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(again.IsActive());
}

TEST_F(TweenTest, ACallbackMayJumpItsOwnTweenOrSequence)
{
    // Restarted by its own last update, a tween has not completed.
    int restarts = 0;
    int completions = 0;
    Tween looping;
    looping = FloatTween(1.0f, 0.25f)
                  .OnUpdate([&] {
                      // The counter rises only when the end value is reached, and also on the last
                      // time, when no restart follows. The end is reached three times, with two
                      // restarts, so the counter ends at 3 with one completion.
                      if (gauge->value == 1.0f && restarts++ < 2) looping.Restart();
                  })
                  .OnComplete([&] { ++completions; });
    runtime.RunFor(0.25f);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(looping.IsPlaying());
    runtime.RunFor(1.0f);
    EXPECT_EQ(restarts, 3);
    EXPECT_EQ(completions, 1);

    // A step of a sequence that skips the rest of it.
    int skips = 0;
    int finished = 0;
    Sequence skipping;
    skipping = Tweens::NewSequence()
                   .Append(Tweens::LocalMoveX(transform, 1.0f, 0.5f))
                   .AppendCallback([&] {
                       ++skips;
                       // Called at 0.5 seconds from inside the sequence. The second move must jump
                       // to its end at x = 5, the callback must not run again and the completion
                       // must fire once.
                       skipping.Complete();
                   })
                   .Append(Tweens::LocalMoveX(transform, 5.0f, 0.5f))
                   .OnComplete([&] { ++finished; });
    runtime.RunFor(0.6f);
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(transform.localPosition().x, 5.0f);
    EXPECT_FALSE(skipping.IsActive());
}

// The first move fills 0 to 1 and the joined scale starts with it and lasts until 0.5. The
// interval reaches 1.5, where the callback sits, and the second move runs from there to 2.5. The
// inserted gauge tween takes 0.25 to 0.75 and does not lengthen the whole.
TEST_F(TweenTest, SequencePlaysAppendedJoinedAndInsertedPartsOnOneTimeline)
{
    int marks = 0;
    Tween first = Tweens::LocalMoveX(transform, 4.0f, 1.0f).SetEase(Ease::Linear);
    Sequence sequence = Tweens::NewSequence()
                            .Append(first)
                            .Join(Tweens::Scale(transform, 3.0f, 0.5f).SetEase(Ease::Linear))
                            .AppendInterval(0.5f)
                            .AppendCallback([&] { ++marks; })
                            .Append(Tweens::LocalMoveX(transform, 0.0f, 1.0f).SetEase(Ease::Linear))
                            .Insert(0.25f, FloatTween(1.0f, 0.5f))
                            .SetAutoKill(false);
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.5f);

    struct Moment {
        float at;
        float x, scale, gauge;
        int marks;
    };
    // At 0.5 x is half way to 4, the scale is done and the gauge is half way through its own part.
    // At 1.25 the interval holds everything still, and at 2 the second move is half way back.
    const Moment moments[] = {
        {0.25f, 1.0f, 2.0f, 0.0f, 0},
        {0.5f, 2.0f, 3.0f, 0.5f, 0},
        {1.25f, 4.0f, 3.0f, 1.0f, 0},
        {2.0f, 2.0f, 3.0f, 1.0f, 1},
        {2.5f, 0.0f, 3.0f, 1.0f, 1},
    };
    float now = 0.0f;
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.at);
        // RunFor takes a span and the table lists absolute times, so only the difference is run.
        runtime.RunFor(moment.at - now);
        now = moment.at;
        EXPECT_NEAR(transform.localPosition().x, moment.x, 1e-3f);
        EXPECT_NEAR(transform.localScale().x, moment.scale, 1e-3f);
        EXPECT_NEAR(gauge->value, moment.gauge, 1e-3f);
        EXPECT_EQ(marks, moment.marks);
    }
    EXPECT_TRUE(sequence.IsComplete());

    // Back to the start at once: both moves share x, and the first one's start wins.
    sequence.Restart();
    EXPECT_EQ(transform.localPosition().x, 0.0f);
    EXPECT_EQ(transform.localScale().x, 1.0f);
    EXPECT_EQ(gauge->value, 0.0f);
    runtime.RunFor(0.5f);
    EXPECT_NEAR(transform.localPosition().x, 2.0f, 1e-3f);

    sequence.Kill();
    // The handle of a part dies with the sequence that holds it.
    EXPECT_FALSE(first.IsActive());
}

// One pass lasts two seconds at two units a second, and there are two passes. At 2.5 seconds
// Restart is half a second into a new pass, at x = 1, while Yoyo has come half a second back from
// 4, to 3.
TEST_F(TweenTest, SequenceLoopsRestartOrPlayBackwards)
{
    struct Case {
        LoopType type;
        float at1_5, at2_5, at3_5, atEnd;
        int startMarks, endMarks;
    };
    const Case cases[] = {
        {LoopType::Restart, 3.0f, 1.0f, 3.0f, 4.0f, 2, 2},
        {LoopType::Yoyo, 3.0f, 3.0f, 1.0f, 0.0f, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        transform.SetLocalPosition(Vector3(0.0f, 0.0f, 0.0f));
        int startMarks = 0;
        int endMarks = 0;
        // 0 to 2 in the first second, on to 4 in the next.
        Tweens::NewSequence()
            .InsertCallback(0.0f, [&] { ++startMarks; })
            .Append(Tweens::LocalMoveX(transform, 2.0f, 1.0f).SetEase(Ease::Linear))
            .Append(Tweens::LocalMoveX(transform, 4.0f, 1.0f).SetEase(Ease::Linear))
            .AppendCallback([&] { ++endMarks; })
            .SetLoops(2, c.type);
        runtime.RunFor(1.5f);
        EXPECT_NEAR(transform.localPosition().x, c.at1_5, 1e-3f);
        runtime.RunFor(1.0f);
        EXPECT_NEAR(transform.localPosition().x, c.at2_5, 1e-3f);
        runtime.RunFor(1.0f);
        EXPECT_NEAR(transform.localPosition().x, c.at3_5, 1e-3f);
        runtime.RunFor(0.5f);
        EXPECT_EQ(transform.localPosition().x, c.atEnd);
        EXPECT_EQ(startMarks, c.startMarks);
        EXPECT_EQ(endMarks, c.endMarks);
        EXPECT_EQ(TweenManager::Current().ActiveCount(), 0);
    }
}

TEST_F(TweenTest, KillingASequenceKillsItsPartsAndOnlyFreshTweensJoin)
{
    Tween started = FloatTween(1.0f, 1.0f);
    // One frame is enough to make this tween count as started, so a sequence no longer accepts it.
    runtime.Tick();
    Tween part = Tweens::LocalMoveX(transform, 4.0f, 1.0f);

    LogCapture capture;
    Sequence sequence = Tweens::NewSequence().Append(part);
    sequence.Append(started);
    EXPECT_TRUE(capture.Contains("fresh tween"));
    // The refused tween adds no time: the length is that of the first part alone.
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.0f);
    // A part is the sequence's to drive.
    part.Kill();
    EXPECT_TRUE(part.IsActive());

    runtime.RunFor(0.5f);
    const float x = transform.localPosition().x;
    sequence.Kill();
    EXPECT_FALSE(part.IsActive());
    // The refused tween was left running on its own, and killing the sequence does not touch it.
    EXPECT_TRUE(started.IsActive());
    runtime.RunFor(0.25f);
    EXPECT_EQ(transform.localPosition().x, x);
}

// The object dies a quarter of the way in. The sequence must carry on without the scale, bring the
// other part to its end and still report completion.
TEST_F(TweenTest, APartWhoseTargetDiesDropsOutOfItsSequence)
{
    GameObject* doomed = GameObject::Create("Doomed");
    bool done = false;
    Tweens::NewSequence()
        .Append(Tweens::Scale(doomed->transform(), 2.0f, 1.0f))
        .Join(Tweens::LocalMoveX(transform, 3.0f, 1.0f))
        .OnComplete([&] { done = true; });
    runtime.RunFor(0.25f);
    Object::Destroy(doomed);
    runtime.RunFor(1.0f);
    EXPECT_TRUE(done);
    EXPECT_EQ(transform.localPosition().x, 3.0f);
}

TEST_F(TweenTest, LocalPathRunsThroughItsWaypointsAtAnEvenSpeed)
{
    GameObject* parent = GameObject::Create("Track");
    parent->transform().SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    transform.SetParent(&parent->transform(), false);

    // Three metres along x, then four along z: seven seconds at a metre a second.
    Tween path = Tweens::LocalPath(transform, {Vector3(3.0f, 0.0f, 0.0f), Vector3(3.0f, 0.0f, 4.0f)}, 7.0f,
                                   PathOrientation::AlongPath)
                     .SetEase(Ease::Linear);
    // One and a half metres along the first leg, facing along x.
    runtime.RunFor(1.5f);
    EXPECT_TRUE(Near(transform.localPosition(), {1.5f, 0.0f, 0.0f}));
    EXPECT_TRUE(Near(transform.forward(), {1.0f, 0.0f, 0.0f}));
    // Five seconds in: three metres for the first leg and two of the four on the second, so the
    // object now faces along z.
    runtime.RunFor(3.5f);
    EXPECT_TRUE(Near(transform.localPosition(), {3.0f, 0.0f, 2.0f}));
    EXPECT_TRUE(Near(transform.forward(), {0.0f, 0.0f, 1.0f}));
    runtime.RunFor(2.0f);
    EXPECT_EQ(glm::vec3(transform.localPosition()), glm::vec3(3.0f, 0.0f, 4.0f));
    // The waypoints are local, so the parent's offset of 10 is added in world space.
    EXPECT_TRUE(Near(transform.position(), {13.0f, 0.0f, 4.0f}));
    EXPECT_FALSE(path.IsActive());

    // Relative waypoints at two metres a second, keeping the rotation; yoyo turns round at the end.
    transform.SetLocalRotation(Quaternion::identity);
    // The waypoints count from the current (3, 0, 4) and so become (3, 2, 4) and (5, 2, 4). With
    // SetSpeedBased the last argument is a speed: two legs of 2 metres at 2 metres a second take 2
    // seconds.
    Tween back = Tweens::LocalPath(transform, {Vector3(0.0f, 2.0f, 0.0f), Vector3(2.0f, 2.0f, 0.0f)}, 2.0f)
                     .SetRelative()
                     .SetSpeedBased()
                     .SetEase(Ease::Linear)
                     .SetLoops(2, LoopType::Yoyo);
    // Lets the tween start before its duration is read.
    runtime.Tick();
    EXPECT_FLOAT_EQ(back.Duration(), 2.0f);
    // Takes off the frame already run, so exactly 2.5 seconds have passed. The way back is half a
    // second old, one metre from the far end at x = 5, which gives x = 4.
    runtime.RunFor(2.5f - Runtime::kHeadlessFrameTime);
    EXPECT_TRUE(Near(transform.localPosition(), {4.0f, 2.0f, 4.0f}));
    EXPECT_TRUE(Near(transform.forward(), {0.0f, 0.0f, 1.0f}));
    runtime.RunFor(1.5f);
    EXPECT_EQ(glm::vec3(transform.localPosition()), glm::vec3(3.0f, 0.0f, 4.0f));
}

} // namespace
} // namespace engine
