#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
}

namespace device {

// The window's own camera for scenes that bring none (test scenes, bare maps): it frames what the
// scene draws and flies through it on the same input model the player uses (move buttons and
// joystick to move, the look pad to turn).
class ViewerCamera : public engine::Behaviour {
public:
    static constexpr float kSpeed = 6.0f;          // metres per second
    static constexpr float kTurnPerPadUnit = 2.0f; // degrees

    // Adds a viewer to the active scene when no camera is enabled; nullptr when one is.
    static engine::GameObject* AddIfSceneHasNoCamera();

    void Update() override;

private:
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
};

} // namespace device
