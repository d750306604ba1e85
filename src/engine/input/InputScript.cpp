/*
 * Reads an input timeline from JSON and plays it into InputFeed as unscaled time passes. Parse
 * checks the whole document and returns the events in file order; SetEvents sorts them by time and
 * puts the cursor next_ on the first. Awake loads the file, OnEnable restarts the clock and
 * registers the script with TouchInput, whose SampleInput calls Play, and OnDisable takes it off
 * that list. Play moves the cursor past the events that are due, so each is fed once until a
 * Restart or a new timeline.
 */
#include "engine/input/InputScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/JsonError.h"
#include "engine/data/JsonReader.h"
#include "engine/data/Resources.h"
#include "engine/input/InputFeed.h"
#include "engine/input/TouchInput.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

namespace {
// Scripts run at the frame times they are given; a hair of slack keeps an event written at a frame
// boundary from slipping to the next frame through rounding.
constexpr double kTimeSlack = 1e-5;

// The match is exact, so "Button" is refused. There is no return after the last Fail: the function
// relies on that call not returning.
InputEventKind ReadKind(const JsonValue& value, LoadContext& context)
{
    if (!value.IsString()) context.FailExpected(value, "one of button, joystick, pad");
    const std::string& kind = value.AsString();
    if (kind == "button") return InputEventKind::Button;
    if (kind == "joystick") return InputEventKind::Joystick;
    if (kind == "pad") return InputEventKind::Pad;
    context.Fail(value, fmt::format("'{}' is not one of button, joystick, pad", kind));
}

// Reads one event and checks it strictly: unknown keys are refused and all four known ones are
// required. The index goes into the field scope, so that an error names a place such as
// events[2].time.
InputEvent ReadEvent(const JsonValue& description, std::size_t index, LoadContext& context)
{
    const std::string prefix = fmt::format("events[{}]", index);
    if (!description.IsObject()) {
        auto field = context.FieldScope(prefix);
        context.FailExpected(description, "an event object");
    }
    for (const auto& [key, member] : description.members())
        if (key != "time" && key != "kind" && key != "name" && key != "value") {
            auto field = context.FieldScope(prefix);
            context.Fail(member, fmt::format("unknown key '{}' (time, kind, name, value)", key));
        }
    const auto require = [&](const char* key) -> const JsonValue& {
        const JsonValue* found = description.Find(key);
        if (!found) {
            auto field = context.FieldScope(prefix);
            // A missing key has no value to point at, so the error points at the event as a whole.
            context.Fail(description, fmt::format("missing '{}'", key));
        }
        return *found;
    };

    InputEvent event;
    const JsonValue& time = require("time");
    {
        auto field = context.FieldScope(prefix + ".time");
        FieldCodec<float>::Read(time, event.time, context);
        if (event.time < 0.0f) context.Fail(time, fmt::format("{} is before the start", event.time));
    }
    // The kind is read before the value because it decides the value's type: a bool for a button,
    // a Vector2 for a joystick or pad.
    const JsonValue& kind = require("kind");
    {
        auto field = context.FieldScope(prefix + ".kind");
        event.kind = ReadKind(kind, context);
    }
    const JsonValue& name = require("name");
    {
        auto field = context.FieldScope(prefix + ".name");
        FieldCodec<std::string>::Read(name, event.name, context);
        if (event.name.empty()) context.Fail(name, "the name is empty");
    }
    const JsonValue& value = require("value");
    auto field = context.FieldScope(prefix + ".value");
    if (event.kind == InputEventKind::Button)
        FieldCodec<bool>::Read(value, event.held, context);
    else
        FieldCodec<Vector2>::Read(value, event.axis, context);
    return event;
}
} // namespace

std::vector<InputEvent> InputScript::Parse(std::string_view text, std::string_view source)
{
    const JsonValue root = JsonReader::Parse(text, source);
    LoadContext context{std::string(source)};
    if (!root.IsObject()) context.FailExpected(root, "an object with \"events\"");
    for (const auto& [key, member] : root.members())
        if (key != "events") context.Fail(member, fmt::format("unknown key '{}' (events)", key));
    const JsonValue* list = root.Find("events");
    if (!list) context.Fail(root, "missing 'events'");
    if (!list->IsArray()) {
        auto field = context.FieldScope("events");
        context.FailExpected(*list, "an array of events");
    }

    std::vector<InputEvent> events;
    events.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) events.push_back(ReadEvent(list->items()[i], i, context));
    return events;
}

bool InputScript::Load(std::string_view path)
{
    // The old timeline goes before the file is read, so after a failed load the script is empty
    // and finished() is true.
    SetEvents({});
    const std::optional<std::string> text = Resources::ReadText(path);
    if (!text) {
        Log::Error("InputScript of '{}': no input script at '{}'", gameObject().name(), path);
        return false;
    }
    try {
        SetEvents(Parse(*text, path));
    } catch (const JsonError& error) {
        Log::Error("InputScript of '{}': {}", gameObject().name(), error.what());
        return false;
    }
    return true;
}

void InputScript::SetEvents(std::vector<InputEvent> events)
{
    // A stable sort keeps file order among equal times: of two joystick events for one name at
    // 0.5, the later in the file is fed last and wins. Play relies on the order to stop at the
    // first event not yet due.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    events_ = std::move(events);
    // Only the cursor is reset; startTime_ stays that of the last Restart.
    next_ = 0;
}

void InputScript::Restart()
{
    next_ = 0;
    startTime_ = Time::unscaledTime();
}

// Feeds all events due by now, several in one call after a long frame. With a start at 10.0 and an
// event at 0.5, a frame at 10.499995 gives an elapsed time of 0.500005 with the slack, so the
// event is fed in that frame rather than the next.
void InputScript::Play()
{
    const double elapsed = Time::unscaledTime() - startTime_ + kTimeSlack;
    for (; next_ < events_.size() && events_[next_].time <= elapsed; ++next_) {
        const InputEvent& event = events_[next_];
        switch (event.kind) {
        case InputEventKind::Button:
            InputFeed::SetButton(event.name, event.held);
            break;
        case InputEventKind::Joystick:
            InputFeed::SetJoystick(event.name, event.axis);
            break;
        case InputEventKind::Pad:
            InputFeed::AddPadDelta(event.name, event.axis);
            break;
        }
    }
}

void InputScript::Awake()
{
    // An empty path leaves alone a timeline given through SetEvents.
    if (!script.empty()) Load(script);
}

void InputScript::OnEnable()
{
    // Each enabling plays the timeline from its beginning, even if it was disabled halfway.
    Restart();
    TouchInput& input = TouchInput::Get();
    // The search keeps the script in the list at most once, since a second entry would call Play
    // twice a frame.
    if (std::find(input.scripts_.begin(), input.scripts_.end(), this) == input.scripts_.end())
        input.scripts_.push_back(this);
}

// The list holds plain pointers, so a script has to leave it before it is destroyed.
void InputScript::OnDisable()
{
    auto& scripts = TouchInput::Get().scripts_;
    scripts.erase(std::remove(scripts.begin(), scripts.end(), this), scripts.end());
}

void InputScript::Describe(FieldList<InputScript> fields) { fields.Field("script", &InputScript::script); }

} // namespace engine
