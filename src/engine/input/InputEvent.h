#pragma once

#include "engine/core/Vector.h"

#include <string>

namespace engine {

enum class InputEventKind { Button, Joystick, Pad };

// One step of an input script: at `time` seconds from the script's start, feed `name` a button
// state (`held`), a joystick axis or a pad delta (`axis`).
struct InputEvent {
    float time = 0.0f;
    InputEventKind kind = InputEventKind::Button;
    std::string name;
    bool held = false;
    Vector2 axis{0.0f, 0.0f};
};

} // namespace engine
