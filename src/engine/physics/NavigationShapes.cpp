/*
 * Builds a closed capsule surface from two poles and six rings of eight vertices, 50 vertices and
 * 96 triangles in all, appended to lists that may already hold other geometry. The vertices are
 * laid down first, and the triangles then refer to them by pole and ring number.
 */
#include "engine/physics/NavigationShapes.h"

#include "engine/core/Mathf.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace engine {

void AppendRoundShapeTriangles(const glm::vec3& center, const glm::quat& rotation, float radius, float halfSegment,
                               std::vector<glm::vec3>& vertices, std::vector<int>& triangles)
{
    // The flat sides cut inside the true surface: halfway between two segments the equator is only
    // about 0.92 of the radius from the axis.
    constexpr int kSegments = 8;
    constexpr int kCapRings = 3; // rings per half sphere, the equator included
    const int base = static_cast<int>(vertices.size());
    const auto place = [&](const glm::vec3& local) { vertices.push_back(center + rotation * local); };

    // Poles first, then rings from top to bottom; each half sphere sits at its end of the segment.
    place({0.0f, halfSegment + radius, 0.0f});
    place({0.0f, -halfSegment - radius, 0.0f});
    // Index of each ring's first vertex, counted from `base`.
    std::vector<int> rings;
    for (int half = 0; half < 2; ++half) {
        for (int k = 1; k <= kCapRings; ++k) {
            // The upper half runs 30, 60, 90 degrees from its pole and the lower one 90, 60, 30,
            // which keeps the rings in order from top to bottom. Both equators are made; for a
            // sphere they coincide and the band between them has no area.
            const int step = half == 0 ? k : kCapRings + 1 - k;
            const float polar = Mathf::PI * 0.5f * static_cast<float>(step) / static_cast<float>(kCapRings);
            const float ringRadius = radius * std::sin(polar);
            const float height = radius * std::cos(polar);
            const float y = half == 0 ? halfSegment + height : -halfSegment - height;
            rings.push_back(static_cast<int>(vertices.size()) - base);
            for (int s = 0; s < kSegments; ++s) {
                const float angle = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(kSegments);
                place({ringRadius * std::cos(angle), y, ringRadius * std::sin(angle)});
            }
        }
    }

    const auto triangle = [&](int a, int b, int c) {
        const glm::vec3& va = vertices[static_cast<std::size_t>(base + a)];
        const glm::vec3& vb = vertices[static_cast<std::size_t>(base + b)];
        const glm::vec3& vc = vertices[static_cast<std::size_t>(base + c)];
        // The shape is convex around its center, so the direction from there to the triangle's
        // middle tells which side is out, and callers needn't mind the order of corners.
        const glm::vec3 outward = (va + vb + vc) / 3.0f - center;
        if (glm::dot(glm::cross(vb - va, vc - va), outward) < 0.0f) std::swap(b, c);
        triangles.insert(triangles.end(), {base + a, base + b, base + c});
    };
    for (int s = 0; s < kSegments; ++s) {
        const int next = (s + 1) % kSegments;
        triangle(0, rings.front() + s, rings.front() + next);
        triangle(1, rings.back() + s, rings.back() + next);
        for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
            triangle(rings[r] + s, rings[r + 1] + s, rings[r + 1] + next);
            triangle(rings[r] + s, rings[r + 1] + next, rings[r] + next);
        }
    }
}

} // namespace engine
