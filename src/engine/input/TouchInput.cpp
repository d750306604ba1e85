/*
 * Keeps fed input apart from what the game reads, and carries one over to the other in
 * SampleInput. The Feed methods write into slots by name; SampleInput first lets the registered
 * scripts feed, then works out the frame's values, which the static read methods return. Slots are
 * made by feeding, watching a button or setting a dead zone, while the other reads look names up
 * without adding them. A separate table records which game objects are on-screen controls.
 */
#include "engine/input/TouchInput.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// One component that is not finite centres the whole axis. Otherwise only the length is limited:
// (3, 4) becomes (0.6, 0.8).
Vector2 ClampLength(const Vector2& axis)
{
    if (!std::isfinite(axis.x) || !std::isfinite(axis.y)) return Vector2::zero;
    return Vector2::ClampMagnitude(axis, 1.0f);
}

// With a dead zone of 0.1, an axis of (0.55, 0) is scaled by 0.45 / (0.9 * 0.55) and reads (0.5,
// 0). The early return rules out a length of zero, and SetDeadZone's limit of 0.99 keeps 1 -
// deadZone above zero.
Vector2 ApplyDeadZone(const Vector2& axis, float deadZone)
{
    const float length = axis.magnitude();
    if (length <= deadZone) return Vector2::zero;
    return axis * ((length - deadZone) / ((1.0f - deadZone) * length));
}
} // namespace

TouchInput& TouchInput::Get() { return Runtime::Current().GetOrAddSubsystem<TouchInput>(); }

// Adding an owner again replaces its kind. Owners are keyed by address, so one must be removed
// before it is destroyed, or a later object at the same address could be taken for it.
void TouchInput::AddSceneControl(const GameObject& owner, SceneControl kind) { Get().sceneControls_[&owner] = kind; }

void TouchInput::RemoveSceneControl(const GameObject& owner) { Get().sceneControls_.erase(&owner); }

bool TouchInput::HasSceneControls() { return !Get().sceneControls_.empty(); }

bool TouchInput::IsSceneLookPad(const GameObject& object)
{
    const auto& controls = Get().sceneControls_;
    const auto found = controls.find(&object);
    return found != controls.end() && found->second == SceneControl::LookPad;
}

// Finds the entry or adds a default one; a std::string is made only for a new name. Map entries
// stay in place as others are added, which the references from WatchButton depend on.
template <class Entry>
Entry& TouchInput::Slot(Table<Entry>& table, std::string_view name)
{
    auto found = table.find(name);
    if (found == table.end()) found = table.emplace(std::string(name), Entry{}).first;
    return found->second;
}

template <class Entry>
const Entry* TouchInput::Lookup(const Table<Entry>& table, std::string_view name)
{
    const auto found = table.find(name);
    return found != table.end() ? &found->second : nullptr;
}

Vector2 TouchInput::GetJoystick(std::string_view name)
{
    const Joystick* joystick = Lookup(Get().joysticks_, name);
    return joystick ? joystick->value : Vector2::zero;
}

Vector2 TouchInput::GetPadDelta(std::string_view name)
{
    const Pad* pad = Lookup(Get().pads_, name);
    return pad ? pad->delta : Vector2::zero;
}

bool TouchInput::GetButton(std::string_view name)
{
    const Button* button = Lookup(Get().buttons_, name);
    return button && button->read.held;
}

bool TouchInput::GetButtonDown(std::string_view name)
{
    const Button* button = Lookup(Get().buttons_, name);
    return button && button->read.down;
}

bool TouchInput::GetButtonUp(std::string_view name)
{
    const Button* button = Lookup(Get().buttons_, name);
    return button && button->read.up;
}

// Uses Slot rather than Lookup, so that a name not yet fed has an entry to refer to.
const TouchInput::ButtonState& TouchInput::WatchButton(std::string_view name) { return Slot(Get().buttons_, name).read; }

void TouchInput::SetDeadZone(std::string_view joystick, float deadZone)
{
    Joystick& slot = Slot(Get().joysticks_, joystick);
    // std::clamp would let a NaN through, so a setting that is not finite becomes the default.
    slot.deadZone = std::isfinite(deadZone) ? std::clamp(deadZone, 0.0f, 0.99f) : kDefaultDeadZone;
}

float TouchInput::GetDeadZone(std::string_view joystick)
{
    const Joystick* slot = Lookup(Get().joysticks_, joystick);
    return slot ? slot->deadZone : kDefaultDeadZone;
}

void TouchInput::FeedJoystick(std::string_view name, const Vector2& axis) { Slot(joysticks_, name).fed = ClampLength(axis); }

void TouchInput::FeedPadDelta(std::string_view name, const Vector2& delta)
{
    // A single NaN would spoil the whole sum, so such a delta is dropped.
    if (std::isfinite(delta.x) && std::isfinite(delta.y)) Slot(pads_, name).pending += glm::vec2(delta);
}

void TouchInput::FeedButton(std::string_view name, bool held)
{
    Button& button = Slot(buttons_, name);
    // Compared with the last state fed, not the one being read, which lags behind while changes
    // wait. The queue therefore alternates between press and release, and a ninth change cuts it
    // to seven.
    if (held == button.fedHeld) return;
    button.fedHeld = held;
    button.changes.push_back(held);
    // Dropping the oldest two keeps the net state and the order of what remains.
    if (button.changes.size() > kMaxPendingChanges) button.changes.erase(button.changes.begin(), button.changes.begin() + 2);
}

// Scripts feed first, so their events count in this very frame. A press and a release waiting
// together read as down and held now, up on the next frame, and neither after that.
void TouchInput::SampleInput()
{
    // Over a copy: a script that ends may disable itself, leaving the list while it is walked.
    const std::vector<InputScript*> scripts = scripts_;
    for (InputScript* script : scripts) script->Play();

    // The fed axis stays until it is fed anew, whereas a pad's movement is used up by one frame.
    for (auto& [name, joystick] : joysticks_) joystick.value = ApplyDeadZone(joystick.fed, joystick.deadZone);
    for (auto& [name, pad] : pads_) {
        pad.delta = pad.pending;
        pad.pending = Vector2::zero;
    }
    for (auto& [name, button] : buttons_) {
        ButtonState& read = button.read;
        read.down = read.up = false;
        if (button.changes.empty()) continue;
        read.held = button.changes.front();
        button.changes.pop_front();
        read.down = read.held;
        read.up = !read.held;
    }
}

} // namespace engine
