#pragma once

#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// The world-space bars over a fighter's head (team mark, health): they face the main camera and
// grow with distance so that they stay readable, never shrinking below their own size. Each
// fighter keeps one, which remembers where its bars were last turned.
class OverheadBars {
public:
    // Turns the bars that show (active, their canvas drawn) to the main camera. A bar that has not
    // moved since its last turn, under a camera that has not moved either, is already turned.
    void FaceCamera(std::initializer_list<engine::GameObject*> bars);

private:
    struct Turned {
        engine::Ref<engine::GameObject> bar;
        // The bar's transform change count right after the turn; none yet at first.
        std::uint64_t change = ~std::uint64_t{0};
        glm::vec3 camera{0.0f};
    };
    std::vector<Turned> turned_;
};

} // namespace game
