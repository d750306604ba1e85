#pragma once

#include "engine/core/Subsystem.h"
#include "engine/core/Vector.h"

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class InputScript;

// The one input model the game reads: virtual joysticks, touch pads and named buttons. Touches,
// the mouse, the keyboard, gamepads, input scripts and the autopilot all write to it through
// InputFeed; the game reads it here. Names that were never fed read as zero and released.
//
// What is fed during a frame is taken in at the start of the next one (SampleInput, before
// anything else runs), so every read within a frame gives the same answer:
// - a joystick reads the last axis fed, clamped to length 1, with its dead zone applied: inside
//   the dead zone it reads zero, beyond it the length is rescaled to run from 0 at the dead zone
//   to 1 at full tilt, so small movements are not lost at the edge;
// - a pad reads the sum of the deltas fed since the previous frame began, and zero on a frame
//   after none were fed;
// - a button takes in one change of state per frame, in the order fed: a press and a release fed
//   within one frame read as pressed (GetButtonDown) on the next frame and released (GetButtonUp)
//   on the frame after, so no tap is ever lost. Feeding the state a button already has is no
//   change. A feeder that toggles faster than the frames keeps at most kMaxPendingChanges
//   changes waiting; older press-and-release pairs beyond that are dropped.
//
// A device backend that feeds from its own Subsystem::SampleInput must be added after this
// subsystem (call TouchInput::Get() first), so that its feed is taken in at the next frame.
class TouchInput : public Subsystem {
public:
    static constexpr float kDefaultDeadZone = 0.1f;
    static constexpr std::size_t kMaxPendingChanges = 8;

    // The running engine's input model, added on first use.
    static TouchInput& Get();

    static Vector2 GetJoystick(std::string_view name);
    static Vector2 GetPadDelta(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // What one button reads in the current frame.
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    // The button `name` as it reads frame by frame, for a reader that polls the same buttons every
    // frame and would otherwise look each name up each time. The reference stays valid, and up to
    // date, for as long as this input model lives; a name never fed reads as released.
    static const ButtonState& WatchButton(std::string_view name);

    // The fraction of a joystick's travel (0 to 0.99) that reads as centred; from the next frame.
    static void SetDeadZone(std::string_view joystick, float deadZone);
    static float GetDeadZone(std::string_view joystick);

    // On-screen controls that the scene draws itself (interface joysticks, pads and buttons that
    // feed this model) say so while they are on, so that a device backend puts no default controls
    // of its own over them. A look pad is told apart: a mouse on it takes the view instead.
    enum class SceneControl { Button, Joystick, LookPad };
    static void AddSceneControl(const GameObject& owner, SceneControl kind);
    static void RemoveSceneControl(const GameObject& owner);
    static bool HasSceneControls();
    static bool IsSceneLookPad(const GameObject& object);

    void SampleInput() override;

private:
    friend class InputFeed;
    friend class InputScript;

    struct Joystick {
        Vector2 fed{0.0f, 0.0f};
        Vector2 value{0.0f, 0.0f};
        float deadZone = kDefaultDeadZone;
    };
    struct Pad {
        Vector2 pending{0.0f, 0.0f};
        Vector2 delta{0.0f, 0.0f};
    };
    struct Button {
        bool fedHeld = false;
        std::deque<bool> changes; // states fed and not yet taken in
        ButtonState read;
    };

    template <class Entry>
    using Table = std::map<std::string, Entry, std::less<>>;

    template <class Entry>
    static Entry& Slot(Table<Entry>& table, std::string_view name);
    template <class Entry>
    static const Entry* Lookup(const Table<Entry>& table, std::string_view name);

    void FeedJoystick(std::string_view name, const Vector2& axis);
    void FeedPadDelta(std::string_view name, const Vector2& delta);
    void FeedButton(std::string_view name, bool held);

    Table<Joystick> joysticks_;
    Table<Pad> pads_;
    Table<Button> buttons_;
    // Scripts play their events here, just before the frame's input is taken in.
    std::vector<InputScript*> scripts_;
    std::map<const GameObject*, SceneControl> sceneControls_;
};

} // namespace engine
