#pragma once

#include <initializer_list>

namespace engine {
class GameObject;
}

namespace game {

// The world-space bars over a fighter's head (team mark, health): they face the main camera and
// grow with distance so that they stay readable, never shrinking below their own size.
class OverheadBars {
public:
    static void FaceCamera(std::initializer_list<engine::GameObject*> bars);
};

} // namespace game
