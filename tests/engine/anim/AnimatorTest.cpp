/*
 * Drives an Animator frame by frame and checks which state each layer is in and how far it has
 * played. The fixture loads the Soldier controller from the test content; the tests then set
 * parameters or call Play and CrossFade, advance the runtime, and read the state back. Parameter
 * changes take effect on a tick, whereas Play shows at once. The expected times rest on frames of
 * 1/60 s and on the state lengths and conditions in that content file, so editing it can break the
 * numbers here.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/JsonError.h"
#include "engine/data/JsonReader.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

class AnimatorTest : public ::testing::Test {
protected:
    // The components are registered for the test that builds an object from JSON, and the root
    // must be set before the controller can be loaded by its path. A failed assertion here keeps
    // the test body from running with no controller.
    void SetUp() override
    {
        RegisterEngineComponents();
        Resources::SetRoot(FIRELINE_TEST_CONTENT_DIR);
        animator = GameObject::Create("Soldier")->AddComponent<Animator>();
        animator->SetController(AnimatorController::Load("Animators/Soldier"));
        ASSERT_NE(animator->controller(), nullptr);
    }

    // During a blend this is still the state being left; the target becomes current when the blend
    // ends.
    std::string State(int layer = 0) const { return animator->GetCurrentAnimatorStateInfo(layer).name; }
    // Time is counted in passes of the state: 0.5 is half way through the first pass and 2.5 half
    // way through the third.
    float Time(int layer = 0) const { return animator->GetCurrentAnimatorStateInfo(layer).normalizedTime; }

    // Comes before the pointer because the fixture creates the animator's object while this
    // runtime exists. The pointer is only borrowed; the fixture never deletes it.
    Runtime runtime;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInEachLayersDefaultStateWithTheDefaultParameterValues)
{
    EXPECT_EQ(State(0), "Idle");
    EXPECT_EQ(State(1), "Calm"); // no default named: the first state
    EXPECT_FLOAT_EQ(animator->GetFloat("RunSpeed"), 1.0f);
    EXPECT_EQ(animator->GetInteger("Weapon"), 0);
    EXPECT_FALSE(animator->GetBool("Dead"));
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.5f);
}

TEST_F(AnimatorTest, TransitionsFollowTheirConditionsOnEveryParameterType)
{
    // One step of the state machine: the state to begin in, the parameter change, and the state
    // expected a single frame later.
    struct Case {
        const char* label;
        const char* from;
        std::function<void(Animator&)> set;
        const char* expected;
    };
    // Where the start and expected states are the same, the change must not set off a transition.
    // Speed 0.5 from Idle is such a case, because the comparison is strict.
    const std::vector<Case> cases = {
        {"float greater", "Idle", [](Animator& a) { a.SetFloat("Speed", 1.0f); }, "Run"},
        {"float greater is strict", "Idle", [](Animator& a) { a.SetFloat("Speed", 0.5f); }, "Idle"},
        {"float less", "Run", [](Animator& a) { a.SetFloat("Speed", 0.2f); }, "Idle"},
        {"bool true", "Idle", [](Animator& a) { a.SetBool("Dead", true); }, "Die"},
        {"bool false", "Die", [](Animator& a) { a.SetBool("Dead", false); }, "Idle"},
        {"int equals", "Idle", [](Animator& a) { a.SetInteger("Weapon", 2); }, "Reload"},
        {"int equals misses", "Idle", [](Animator& a) { a.SetInteger("Weapon", 3); }, "Idle"},
        {"int not equal", "Reload", [](Animator& a) { a.SetInteger("Weapon", 3); }, "Idle"},
        {"int greater", "Idle", [](Animator& a) { a.SetInteger("Weapon", 7); }, "Heavy"},
        {"int less", "Heavy", [](Animator& a) { a.SetInteger("Weapon", 4); }, "Idle"},
        {"trigger", "Run", [](Animator& a) { a.SetTrigger("Shoot"); }, "Fire"},
        {"trigger reset before the step", "Idle",
         [](Animator& a) {
             a.SetTrigger("Shoot");
             a.ResetTrigger("Shoot");
         },
         "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case has to begin from the default parameters, or a value left by the case before,
        // such as Weapon 7, could choose the transition.
        animator->SetController(animator->controller());
        // At default values these four states would be left on the first tick: Run goes back to
        // Idle at a low Speed, Die when Dead is false, Reload when Weapon is not 2, and Heavy when
        // Weapon is small. Each gets the value that holds it.
        if (std::string(c.from) == "Run") animator->SetFloat("Speed", 1.0f);
        if (std::string(c.from) == "Die") animator->SetBool("Dead", true);
        if (std::string(c.from) == "Reload") animator->SetInteger("Weapon", 2);
        if (std::string(c.from) == "Heavy") animator->SetInteger("Weapon", 9);
        animator->Play(c.from);
        runtime.Tick();
        // Makes sure that the start state holds by itself, so a change after the next tick comes
        // from the parameter set in between.
        ASSERT_EQ(State(), c.from);
        c.set(*animator);
        runtime.Tick();
        EXPECT_EQ(State(), c.expected);
    }
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatTakesIt)
{
    animator->SetTrigger("Shoot");
    runtime.Tick();
    ASSERT_EQ(State(), "Fire");
    // Fire leaves at three quarters (13.5 frames of 18), blends 0.09 s into Idle, and stays there:
    // a trigger still set would throw it straight back into Fire.
    runtime.RunFrames(30);
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(AnimatorTest, AnExitTimeStartsTheBlendOnTheFrameItIsReachedAndTheBlendLastsItsDuration)
{
    animator->SetTrigger("Shoot");
    runtime.Tick();
    // Fire lasts 18 frames and is entered at time 0 by the tick above. After 13 frames it stands
    // at 13/18 = 0.722, short of 0.75; one more gives 14/18 = 0.778.
    runtime.RunFrames(13);
    EXPECT_FALSE(animator->IsInTransition(0)) << Time();
    runtime.Tick(); // normalised time passes 0.75
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(State(), "Fire");
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Idle"));

    runtime.RunFrames(5); // 0.083 s of 0.09
    EXPECT_TRUE(animator->IsInTransition(0));
    // The sixth frame brings the blend to 6/60 = 0.1 s, past its 0.09 s, and Idle takes over.
    runtime.Tick();
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(State(), "Idle");
    EXPECT_NEAR(Time(), 6.0f / 60.0f, 1e-4f); // Idle ran during the blend
}

TEST_F(AnimatorTest, ALoopingStateOffersAnExitTimeBelowOneOncePerPass)
{
    animator->Play("Idle", 0, 0.6f); // just past this pass's exit point
    // The condition holds from here on, so only the exit time keeps the layer in Idle.
    animator->SetBool("Bored", true);
    runtime.RunFrames(53); // up to 1.483
    EXPECT_EQ(State(), "Idle");
    // Frame 54 lands right on 1.5, where rounding could decide either way. Frame 55 stands at
    // 1.517, clearly past it.
    runtime.RunFrames(2); // passes 1.5
    EXPECT_EQ(State(), "Look");
}

TEST_F(AnimatorTest, AnyStateTransitionsRestartTheirTargetOnlyWhenAllowedToReachThemselves)
{
    animator->Play("Fire", 0, 0.5f);
    animator->SetTrigger("Shoot"); // Any -> Fire may not enter Fire again
    runtime.Tick();
    EXPECT_EQ(State(), "Fire");
    // The name alone cannot tell staying from restarting, so the time does: one frame adds 1/18 to
    // 0.5, while a restart would fall back to about 0. That is still below the exit time of 0.75.
    EXPECT_GT(Time(), 0.5f);
    // The refused trigger was not used up: it waits for the next transition it can take.
    animator->Play("Idle");
    runtime.Tick();
    EXPECT_EQ(State(), "Fire");

    animator->Play("Hit", 0, 0.5f);
    animator->SetTrigger("Hit"); // Any -> Hit may
    runtime.Tick();
    EXPECT_EQ(State(), "Hit");
    // The reverse of the check on Fire: had Hit not restarted, its time would be above 0.5.
    EXPECT_LT(Time(), 0.1f);
}

TEST_F(AnimatorTest, OfSeveralTransitionsThatHoldAnyStateOnesWinThenTheFirstInTheFile)
{
    animator->SetFloat("Speed", 1.0f); // Idle -> Run, listed before Idle -> Reload
    animator->SetInteger("Weapon", 2);
    runtime.Tick();
    EXPECT_EQ(State(), "Run");

    animator->Play("Idle");
    // Takes Idle -> Run out of the contest, leaving just the two transitions that depend on
    // Weapon.
    animator->SetFloat("Speed", 0.0f);
    // The value 8 satisfies both, while 7 and 9 in the table of cases lead to Heavy or hold it. By
    // file order alone Heavy would win.
    animator->SetInteger("Weapon", 8); // Idle -> Heavy, and Any -> Look listed last
    runtime.Tick();
    EXPECT_EQ(State(), "Look");
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndKeepsItsPlaceWhenAlreadyThere)
{
    animator->Play("Reload", 0, 0.25f);
    // Reload is left as soon as Weapon is not 2, so this keeps it in place while the frames below
    // run.
    animator->SetInteger("Weapon", 2);
    EXPECT_EQ(State(), "Reload");
    EXPECT_FLOAT_EQ(Time(), 0.25f);
    // Moves the time away from 0.25, so that keeping the place can be told from jumping back to
    // where Play first put it.
    runtime.RunFrames(30);
    const float before = Time();
    animator->Play("Reload");
    EXPECT_FLOAT_EQ(Time(), before);
    // A time given outright restarts even the current state; the call above, without one, leaves
    // it alone.
    animator->Play("Reload", 0, 0.0f);
    EXPECT_FLOAT_EQ(Time(), 0.0f);

    animator->Play("Shout"); // layer -1 finds the layer that has it
    EXPECT_EQ(State(1), "Shout");
    EXPECT_EQ(State(0), "Reload");

    LogCapture log;
    animator->Play("Dance");
    animator->Play("Dance");
    animator->Play("Idle", 5);
    EXPECT_EQ(State(0), "Reload");
    // Three bad calls give two errors, because the repeated Dance is reported once. None of them
    // may disturb the current state.
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_TRUE(log.Contains("no state 'Dance'"));
    EXPECT_TRUE(log.Contains("no layer 5"));
}

TEST_F(AnimatorTest, CrossFadeBlendsIntoAStateOverItsDuration)
{
    animator->CrossFade("Look", 0.25f);
    EXPECT_TRUE(animator->IsInTransition(0));
    // The blend of 0.25 s takes 15 frames, so after 14 the old state is still current.
    runtime.RunFrames(14);
    EXPECT_EQ(State(), "Idle");
    runtime.Tick();
    EXPECT_EQ(State(), "Look");
    // Look plays from the start of the blend, and 0.25 s of its 2 s is 0.125.
    EXPECT_NEAR(Time(), 0.25f / 2.0f, 1e-4f);
}

TEST_F(AnimatorTest, NormalisedTimeGrowsPastOneAndEveryFinishedPassIsTold)
{
    std::vector<std::string> finished;
    // The event covers both layers, so Idle and Calm arrive in the same list. The listener refers
    // to a local vector, so no frame may run after this test body ends.
    animator->onStateFinished.AddListener([&](const std::string& state) { finished.push_back(state); });
    runtime.RunFrames(150); // 2.5 s of the 1 s looping Idle
    EXPECT_NEAR(Time(), 2.5f, 1e-3f);
    // Idle completes passes at 1 s and 2 s; the half pass after that is not counted.
    EXPECT_EQ(std::count(finished.begin(), finished.end(), "Idle"), 2);
    EXPECT_EQ(std::count(finished.begin(), finished.end(), "Calm"), 1);

    finished.clear();
    animator->SetBool("Dead", true);
    runtime.RunFrames(150); // Die ends once and holds
    EXPECT_EQ(State(), "Die");
    // Die does not loop, yet its time keeps growing past 1, and that must not be told as further
    // finished passes.
    EXPECT_GT(Time(), 2.0f);
    EXPECT_EQ(std::count(finished.begin(), finished.end(), "Die"), 1);
}

TEST_F(AnimatorTest, SpeedsMultiplyAndTheUpdateModeChoosesTheClock)
{
    struct Case {
        float animatorSpeed;
        float runSpeed;
        float timeScale;
        AnimatorUpdateMode mode;
        float expected; // normalised time of Run after 15 frames (0.25 s); one pass is 0.5 s
    };
    // The expected value is 0.25 s times the speeds, divided by the 0.5 s pass: an animator speed
    // of 2 gives 0.5 / 0.5 = 1.0, and a RunSpeed of 3 gives 0.75 / 0.5 = 1.5. A time scale of 0
    // stops the Normal clock but not the unscaled one.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, AnimatorUpdateMode::Normal, 0.5f},
        {2.0f, 1.0f, 1.0f, AnimatorUpdateMode::Normal, 1.0f},
        {1.0f, 3.0f, 1.0f, AnimatorUpdateMode::Normal, 1.5f},
        {0.0f, 1.0f, 1.0f, AnimatorUpdateMode::Normal, 0.0f},
        {1.0f, 1.0f, 0.0f, AnimatorUpdateMode::Normal, 0.0f},
        {1.0f, 1.0f, 0.0f, AnimatorUpdateMode::UnscaledTime, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Before a double colon only types and namespaces are looked up, so this names the
        // engine's class although the fixture has a method called Time.
        Time::SetTimeScale(c.timeScale);
        animator->speed = c.animatorSpeed;
        animator->updateMode = c.mode;
        // Without this Run would fall back to Idle during the frames below.
        animator->SetFloat("Speed", 1.0f);
        animator->SetFloat("RunSpeed", c.runSpeed);
        // From the second case on Run is already current, so the time has to be given; otherwise
        // Play would keep the old place.
        animator->Play("Run", 0, 0.0f);
        runtime.RunFrames(15);
        EXPECT_NEAR(Time(), c.expected, 1e-4f);
    }
    // The scale is set through a static call and not on the animator, so it is put back. The
    // checks in the loop are not fatal, so a failing case still gets here.
    Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStillAndStartsOverWhenEnabled)
{
    animator->SetFloat("Speed", 1.0f);
    runtime.RunFrames(10);
    ASSERT_EQ(State(), "Run");
    animator->SetEnabled(false);
    const float held = Time();
    runtime.RunFrames(10);
    EXPECT_FLOAT_EQ(Time(), held);

    animator->SetEnabled(true);
    // No frame runs in between: enabling by itself brings back the default state and the default
    // parameters.
    EXPECT_EQ(State(), "Idle");
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
}

TEST_F(AnimatorTest, AnUnknownOrMistypedParameterIsReportedOnceAndIgnored)
{
    LogCapture log;
    animator->SetFloat("Jump", 1.0f);
    animator->SetFloat("Jump", 2.0f);
    animator->SetTrigger("Speed");
    EXPECT_FALSE(animator->GetBool("Jump"));
    runtime.Tick();
    EXPECT_EQ(State(), "Idle");
    // Jump is used three times, twice to set and once to read, but reported once. The mistyped
    // Speed is the second error.
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_TRUE(log.Contains("parameter 'Jump' does not exist"));
    EXPECT_TRUE(log.Contains("parameter 'Speed' is a float, not a trigger"));
    EXPECT_TRUE(log.Contains("'Soldier'"));
}

TEST_F(AnimatorTest, ContentSetsTheControllerAndFields)
{
    LoadContext context("Scenes/Inline.json");
    ObjectBuilder builder(context, ObjectBuilder::Paths::FromSceneRoots);
    // The source name goes along with the text so that errors can point to the scene.
    // applyRootMotion is not read back below; the object only has to build with it present.
    const JsonValue description = JsonReader::Parse(
        R"({ "name": "Zombie", "components": [ { "type": "Animator", "controller": "Animators/Soldier",
             "speed": 2, "updateMode": "UnscaledTime", "applyRootMotion": true } ] })",
        context.source());
    GameObject& zombie = builder.Build(description, nullptr);
    builder.ResolveReferences();
    builder.Activate();
    auto* loaded = zombie.GetComponent<Animator>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->controller(), animator->controller()); // one shared controller per path
    EXPECT_FLOAT_EQ(loaded->speed, 2.0f);
    EXPECT_EQ(loaded->updateMode, AnimatorUpdateMode::UnscaledTime);
    EXPECT_EQ(loaded->GetCurrentAnimatorStateInfo(0).name, "Idle");
}

TEST_F(AnimatorTest, ABrokenControllerFileIsReportedWithTheFileAndFieldAndRejected)
{
    LogCapture log;
    // Loading directly logs the problem and returns null, whereas building an object from content,
    // further down, throws.
    EXPECT_EQ(AnimatorController::Load("Animators/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("Animators/Broken.json:3:"));
    EXPECT_TRUE(log.Contains("field 'layers[0].states[0].length': expected a number, found a string"));

    LoadContext context("Scenes/Inline.json");
    ObjectBuilder builder(context, ObjectBuilder::Paths::FromSceneRoots);
    const JsonValue description = JsonReader::Parse(
        R"({ "name": "Zombie", "components": [ { "type": "Animator", "controller": "Animators/Broken" } ] })",
        context.source());
    try {
        builder.Build(description, nullptr);
        FAIL() << "a broken controller must fail the object that names it";
    } catch (const JsonError& error) {
        // The log names the broken controller file; the exception names the scene and the field
        // that refers to it, so both places can be found.
        EXPECT_NE(std::string(error.what()).find("Scenes/Inline.json"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("field 'controller'"), std::string::npos) << error.what();
    }
    // The build did not finish, so whatever the builder holds is dropped instead of being
    // activated.
    builder.Discard();
}

} // namespace
} // namespace engine
