#pragma once

#include "engine/core/Vector.h"

namespace engine {

// One live particle, in its system's simulation space (the system's own space for Local, the
// world for World). It dies once its remaining lifetime reaches 0.
struct Particle {
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 velocity{0.0f, 0.0f, 0.0f};
    float startSize = 1.0f;
    float size = 1.0f;
    Color startColor = Color::white;
    Color color = Color::white;
    float remainingLifetime = 1.0f;
    float startLifetime = 1.0f;
};

} // namespace engine
