#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>

namespace engine {

// The space a camera sees, as six planes facing inwards, for skipping what lies wholly outside it.
class Frustum {
public:
    // From a matrix that maps world space to clip space with depth from -w to w.
    static Frustum FromViewProjection(const glm::mat4& viewProjection);

    // Whether any part of the world box from `low` to `high` may be seen. A box that crosses a
    // corner of the frustum's outside may still pass: the test is meant to be cheap, not exact.
    bool Overlaps(const glm::vec3& low, const glm::vec3& high) const;
    // The same for a ball, with the same leniency near the frustum's edges.
    bool Overlaps(const glm::vec3& centre, float radius) const;

private:
    std::array<glm::vec4, 6> planes_{}; // xyz the inward normal, w the offset
};

} // namespace engine
