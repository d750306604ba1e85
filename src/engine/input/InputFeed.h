#pragma once

#include "engine/core/Vector.h"

#include <string_view>

namespace engine {

// The single way into the input model, shared by devices, input scripts, the autopilot and tests.
// What is fed shows in TouchInput from the start of the next frame (see TouchInput for the rules).
class InputFeed {
public:
    // The stick's position, each axis from -1 to 1; longer vectors are shortened to length 1.
    static void SetJoystick(std::string_view name, const Vector2& axis);
    // Movement over a touch pad, added up until the next frame begins.
    static void AddPadDelta(std::string_view name, const Vector2& delta);
    static void SetButton(std::string_view name, bool held);
};

} // namespace engine
