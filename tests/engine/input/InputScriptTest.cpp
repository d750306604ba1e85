/*
 * Plays timed input events from JSON and checks what TouchInput reports frame by frame. A script
 * gets its events from Load, from SetEvents or from a scene's component data; ticking the Runtime
 * then moves its timeline on, and due events appear as button, joystick and pad state. Parse
 * throws a JsonError on a bad text, whereas Load logs the problem, returns false and leaves the
 * script without events.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/JsonError.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/TouchInput.h"
#include "support/ScratchContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Tests write files through content under the same relative paths that Load and LoadScene are then
// given.
class InputScriptTest : public ::testing::Test {
protected:
    Runtime runtime;
    ScratchContent content;
};

TEST_F(InputScriptTest, AScriptDrivesButtonsJoysticksAndPadsOverTheFrames)
{
    // Frame n starts at n sixtieths of a second: events at 0.1 s show from frame 6, at 0.25 s from
    // frame 15. The events are out of order on purpose.
    content.Write("InputScripts/Patrol.json", R"({"events": [
        {"time": 0.25, "kind": "button", "name": "Fire", "value": false},
        {"time": 0.1, "kind": "button", "name": "Fire", "value": true},
        {"time": 0.1, "kind": "joystick", "name": "Move", "value": [0, 1]},
        {"time": 0.25, "kind": "pad", "name": "Look", "value": [4, -2]},
        {"time": 0.25, "kind": "button", "name": "Jump", "value": true},
        {"time": 0.25, "kind": "button", "name": "Jump", "value": false}]})");
    auto* script = GameObject::Create("Pilot")->AddComponent<InputScript>();
    ASSERT_TRUE(script->Load("InputScripts/Patrol.json"));

    struct Frame {
        bool fire, fireDown, fireUp, jumpDown, jumpUp;
        float move, look;
    };
    // TouchInput tells about the current frame alone, so all twenty frames are recorded first and
    // compared afterwards.
    std::vector<Frame> frames;
    for (int i = 1; i <= 20; ++i) {
        runtime.Tick();
        frames.push_back({TouchInput::GetButton("Fire"), TouchInput::GetButtonDown("Fire"), TouchInput::GetButtonUp("Fire"),
                          TouchInput::GetButtonDown("Jump"), TouchInput::GetButtonUp("Jump"),
                          TouchInput::GetJoystick("Move").y, TouchInput::GetPadDelta("Look").x});
    }
    // Frames count from 1 and the vector from 0, so frame 6 is frames[5].
    const auto at = [&](int frame) { return frames[static_cast<std::size_t>(frame - 1)]; };
    EXPECT_FALSE(at(5).fire);
    EXPECT_EQ(at(5).move, 0.0f);
    EXPECT_TRUE(at(6).fire && at(6).fireDown);
    EXPECT_EQ(at(6).move, 1.0f);
    EXPECT_TRUE(at(14).fire && !at(14).fireDown);
    EXPECT_TRUE(!at(15).fire && at(15).fireUp);
    EXPECT_EQ(at(14).look, 0.0f);
    EXPECT_EQ(at(15).look, 4.0f);
    EXPECT_EQ(at(16).look, 0.0f) << "a pad delta lasts one frame";
    // Both Jump events are due at 0.25 s, yet a frame shows one change of a button: the press in
    // frame 15 and the release in frame 16.
    EXPECT_TRUE(at(15).jumpDown && at(16).jumpUp) << "a tap within one step still shows";
    // Unlike the pad delta, the joystick holds its axis until another event changes it.
    EXPECT_EQ(at(20).move, 1.0f);
    EXPECT_TRUE(script->finished());
}

TEST_F(InputScriptTest, TheTimelineRunsOnUnscaledTimeFromWhenTheScriptIsEnabled)
{
    auto* script = GameObject::Create("Pilot")->AddComponent<InputScript>();
    script->SetEnabled(false);
    // The disabled script sits through 60 frames, a full second and well past the event's 0.5 s.
    // Had its timeline begun on creation, Fire would show as soon as the script is enabled.
    script->SetEvents({{0.5f, InputEventKind::Button, "Fire", true, {}}});
    Time::SetTimeScale(0.0f);
    runtime.RunFrames(60);
    script->SetEnabled(true);
    // 29 frames are about 0.483 s, just short of the event, and two more make about 0.517 s. With
    // the time scale at 0, a timeline on scaled time would not get there at all.
    runtime.RunFrames(29);
    EXPECT_FALSE(TouchInput::GetButton("Fire"));
    runtime.RunFrames(2);
    EXPECT_TRUE(TouchInput::GetButton("Fire")) << "a paused game still takes scripted input";
    Time::SetTimeScale(1.0f);
}

// Each text is tried twice: Parse must throw with the exact place, and Load must turn the same
// mistake into a log line and a false result.
TEST_F(InputScriptTest, AMalformedScriptNamesTheFileLineAndFieldAndNothingOfItPlays)
{
    // Columns count from 1, so the unfinished first text of 12 characters fails at 13, just past
    // its end. Event indexes count from 0, so events[1] is the second event.
    const struct {
        const char* label;
        const char* text;
        const char* message;
    } cases[] = {
        {"not JSON", R"({"events": [)", "Bad.json:1:13"},
        {"no events", R"({})", "Bad.json:1:1: missing 'events'"},
        {"events not a list", R"({"events": {}})", "field 'events': expected an array of events, found an object"},
        {"an unknown top key", R"({"events": [], "loop": true})", "unknown key 'loop' (events)"},
        {"an unknown kind", R"({"events": [{"time": 0, "kind": "tilt", "name": "A", "value": true}]})",
         "Bad.json:1:33: field 'events[0].kind': 'tilt' is not one of button, joystick, pad"},
        {"a button given an axis",
         "{\"events\": [\n{\"time\": 0, \"kind\": \"button\", \"name\": \"Fire\", \"value\": true},\n"
         "{\"time\": 1, \"kind\": \"button\", \"name\": \"Fire\", \"value\": [1, 0]}]}",
         "Bad.json:3:56: field 'events[1].value': expected true or false, found an array"},
        {"a joystick given one number", R"({"events": [{"time": 0, "kind": "joystick", "name": "Move", "value": 1}]})",
         "field 'events[0].value': expected an array of 2 numbers"},
        {"a missing name", R"({"events": [{"time": 0, "kind": "pad", "value": [1, 1]}]})", "field 'events[0]': missing 'name'"},
        {"a negative time", R"({"events": [{"time": -1, "kind": "pad", "name": "Look", "value": [1, 1]}]})",
         "field 'events[0].time': -1 is before the start"},
        {"a time as text", R"({"events": [{"time": "soon", "kind": "pad", "name": "Look", "value": [1, 1]}]})",
         "field 'events[0].time': expected a number, found a string"},
        {"an unknown event key", R"({"events": [{"time": 0, "kind": "pad", "name": "L", "value": [1, 1], "hold": 2}]})",
         "field 'events[0]': unknown key 'hold'"},
    };
    auto* script = GameObject::Create("Pilot")->AddComponent<InputScript>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            // The text is passed in directly; the path serves to name the source in messages, and
            // in the first case no such file has been written yet.
            InputScript::Parse(c.text, "InputScripts/Bad.json");
            ADD_FAILURE() << "the script parsed";
        } catch (const JsonError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }

        content.Write("InputScripts/Bad.json", c.text);
        // A valid event is put in first, so the empty list below proves that the failed Load
        // cleared it.
        script->SetEvents({{0.0f, InputEventKind::Button, "Fire", true, {}}});
        // A fresh capture for each case keeps the message of an earlier one from satisfying the
        // check.
        LogCapture log;
        EXPECT_FALSE(script->Load("InputScripts/Bad.json"));
        EXPECT_TRUE(log.Contains("InputScript of 'Pilot': InputScripts/Bad.json:")) << c.label;
        EXPECT_TRUE(script->events().empty()) << "nothing of a broken script plays";
    }

    LogCapture log;
    EXPECT_FALSE(script->Load("InputScripts/Missing.json"));
    EXPECT_TRUE(log.Contains("InputScript of 'Pilot': no input script at 'InputScripts/Missing.json'"));
}

TEST_F(InputScriptTest, ASceneCanCarryAScriptThatPlaysWhenTheSceneStarts)
{
    // The component types must be registered before the load, or the scene's "InputScript" would
    // be an unknown component.
    RegisterEngineComponents();
    content.Write("InputScripts/Tap.json", R"({"events": [{"time": 0, "kind": "button", "name": "Use", "value": true}]})");
    content.Write("Scenes/Drill.json",
                  R"({"objects": [{"name": "Pilot", "components": [{"type": "InputScript", "script": "InputScripts/Tap.json"}]}]})");
    SceneManager::LoadScene("Drill");
    // Exactly one frame, because an event at time 0 shows in the first and GetButtonDown holds for
    // a single frame.
    runtime.Tick();
    EXPECT_TRUE(TouchInput::GetButtonDown("Use"));
}

} // namespace
} // namespace engine
