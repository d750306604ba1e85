/*
 * Passes joystick, pad and button input on to the current TouchInput's private feed methods, which
 * hold it until the next SampleInput.
 */
#include "engine/input/InputFeed.h"

#include "engine/input/TouchInput.h"

namespace engine {

void InputFeed::SetJoystick(std::string_view name, const Vector2& axis) { TouchInput::Get().FeedJoystick(name, axis); }

void InputFeed::AddPadDelta(std::string_view name, const Vector2& delta) { TouchInput::Get().FeedPadDelta(name, delta); }

void InputFeed::SetButton(std::string_view name, bool held) { TouchInput::Get().FeedButton(name, held); }

} // namespace engine
