/*
 * Builds vertex and index lists for the built-in shapes and for mesh resources. Primitive picks a
 * builder by type, and the builders append through AddQuad for flat faces, AddRevolution for
 * curved sides and AddDisc for lids. These three number their indices from the vertex count they
 * find, so pieces can be added to one geometry in turn. FromMesh goes its own way: it copies a
 * resource's triangles and makes the normals itself where their count does not match the vertices.
 */
#include "device/MeshGeometry.h"

#include "engine/core/Mathf.h"
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace device {

namespace {

using Vertex = MeshGeometry::Vertex;

// `right` and `up` are half extents, and right x up gives the side the quad faces. Neither may be
// zero, nor the two parallel, or the normal has no length to divide by.
void AddQuad(MeshGeometry& geometry, const glm::vec3& centre, const glm::vec3& right, const glm::vec3& up)
{
    const glm::vec3 normal = glm::normalize(glm::cross(right, up));
    const auto base = static_cast<std::uint32_t>(geometry.vertices.size());
    geometry.vertices.push_back({centre - right - up, normal, {0.0f, 0.0f}});
    geometry.vertices.push_back({centre + right - up, normal, {1.0f, 0.0f}});
    geometry.vertices.push_back({centre + right + up, normal, {1.0f, 1.0f}});
    geometry.vertices.push_back({centre - right + up, normal, {0.0f, 1.0f}});
    for (std::uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) geometry.indices.push_back(base + index);
}

// Each pair of vectors is chosen so that right x up points outwards: for the first face (0, 0, -h)
// x (0, h, 0) is (h * h, 0, 0), the +X side. Faces share no corners, so their normals stay flat,
// at the price of 24 vertices.
MeshGeometry Cube()
{
    MeshGeometry cube;
    const float h = 0.5f;
    AddQuad(cube, {h, 0, 0}, {0, 0, -h}, {0, h, 0});
    AddQuad(cube, {-h, 0, 0}, {0, 0, h}, {0, h, 0});
    AddQuad(cube, {0, h, 0}, {h, 0, 0}, {0, 0, -h});
    AddQuad(cube, {0, -h, 0}, {h, 0, 0}, {0, 0, h});
    AddQuad(cube, {0, 0, h}, {h, 0, 0}, {0, h, 0});
    AddQuad(cube, {0, 0, -h}, {-h, 0, 0}, {0, h, 0});
    return cube;
}

// A surface of revolution about Y: `profile` gives radius and height for each ring from bottom to
// top, and each ring's normal direction in the (radius, height) plane.
struct Ring {
    float radius;
    float height;
    glm::vec2 normal;
};

// A ring gets segments + 1 vertices: the last repeats the first one's position but carries u = 1,
// so a texture does not run backwards over the seam. At least two rings are needed, since v
// divides by their count less one.
void AddRevolution(MeshGeometry& geometry, const std::vector<Ring>& rings, int segments)
{
    const auto base = static_cast<std::uint32_t>(geometry.vertices.size());
    for (std::size_t r = 0; r < rings.size(); ++r) {
        for (int s = 0; s <= segments; ++s) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(angle), n = std::sin(angle);
            const Ring& ring = rings[r];
            geometry.vertices.push_back({{ring.radius * c, ring.height, ring.radius * n},
                                         glm::normalize(glm::vec3(ring.normal.x * c, ring.normal.y, ring.normal.x * n)),
                                         {static_cast<float>(s) / static_cast<float>(segments),
                                          static_cast<float>(r) / static_cast<float>(rings.size() - 1)}});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // a and b are neighbours on one ring, c and d lie above them on the next. The order a,
            // c, b winds counter-clockwise from outside only while the rings rise.
            const std::uint32_t a = base + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
            for (std::uint32_t index : {a, c, b, b, c, d}) geometry.indices.push_back(index);
        }
    }
}

// The rim has vertices of its own with normals along Y, so a lid meets the side at a hard edge.
// Angles run from +X to +Z, clockwise seen from above, which is why the upward disc takes its rim
// corners in reverse.
void AddDisc(MeshGeometry& geometry, float height, float radius, bool facingUp, int segments)
{
    const auto centre = static_cast<std::uint32_t>(geometry.vertices.size());
    const glm::vec3 normal(0.0f, facingUp ? 1.0f : -1.0f, 0.0f);
    geometry.vertices.push_back({{0.0f, height, 0.0f}, normal, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
        geometry.vertices.push_back({{radius * std::cos(angle), height, radius * std::sin(angle)},
                                     normal,
                                     {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)}});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        const std::uint32_t a = centre + 1 + s, b = a + 1;
        if (facingUp)
            for (std::uint32_t index : {centre, b, a}) geometry.indices.push_back(index);
        else
            for (std::uint32_t index : {centre, a, b}) geometry.indices.push_back(index);
    }
}

// Rings of a hemisphere cap of `radius` centred at `centreHeight`, from its equator to its pole
// (upper) or from its pole to its equator (lower).
std::vector<Ring> CapRings(float radius, float centreHeight, bool upper, int steps)
{
    std::vector<Ring> rings;
    for (int i = 0; i <= steps; ++i) {
        // The lower cap counts its steps backwards so that both kinds rise. With radius 0.5
        // centred at -0.5, i = 0 gives t = 1 and the pole at height -1; i = steps gives the
        // equator at -0.5.
        const float t = static_cast<float>(upper ? i : steps - i) / static_cast<float>(steps);
        const float angle = t * std::numbers::pi_v<float> * 0.5f;
        const float c = std::cos(angle), s = std::sin(angle) * (upper ? 1.0f : -1.0f);
        rings.push_back({radius * c, centreHeight + radius * s, {c, s}});
    }
    return rings;
}

// Segments around a round shape and steps over each of its caps, finest first.
struct Division {
    int segments;
    int capSteps;
};
// Indexed by detail level. A sphere has 17 rings and 768 triangles at level 0, 5 rings and 64
// triangles at level 2.
constexpr Division kDivisions[MeshGeometry::kDetailLevels] = {{24, 8}, {12, 4}, {8, 2}};

MeshGeometry Sphere(Division division)
{
    MeshGeometry sphere;
    std::vector<Ring> rings = CapRings(0.5f, 0.0f, false, division.capSteps);
    const std::vector<Ring> upper = CapRings(0.5f, 0.0f, true, division.capSteps);
    // Both caps hold the equator at height 0. The upper one's is left out, or a band of no height
    // would lie between them.
    rings.insert(rings.end(), upper.begin() + 1, upper.end());
    AddRevolution(sphere, rings, division.segments);
    return sphere;
}

MeshGeometry Capsule(Division division)
{
    MeshGeometry capsule;
    std::vector<Ring> rings = CapRings(0.5f, -0.5f, false, division.capSteps);
    const std::vector<Ring> upper = CapRings(0.5f, 0.5f, true, division.capSteps);
    // Here both equators stay, at -0.5 and 0.5: the band between them is the straight side.
    rings.insert(rings.end(), upper.begin(), upper.end());
    AddRevolution(capsule, rings, division.segments);
    return capsule;
}

MeshGeometry Cylinder(Division division)
{
    MeshGeometry cylinder;
    AddRevolution(cylinder, {{0.5f, -1.0f, {1.0f, 0.0f}}, {0.5f, 1.0f, {1.0f, 0.0f}}}, division.segments);
    AddDisc(cylinder, 1.0f, 0.5f, true, division.segments);
    AddDisc(cylinder, -1.0f, 0.5f, false, division.segments);
    return cylinder;
}

} // namespace

bool MeshGeometry::IsRound(engine::PrimitiveType type)
{
    return type == engine::PrimitiveType::Sphere || type == engine::PrimitiveType::Capsule ||
           type == engine::PrimitiveType::Cylinder;
}

MeshGeometry MeshGeometry::Primitive(engine::PrimitiveType type, int detail)
{
    // A detail out of range takes the nearest level: -1 gives 0 and 7 gives 2.
    const Division division = kDivisions[std::clamp(detail, 0, kDetailLevels - 1)];
    switch (type) {
    case engine::PrimitiveType::Cube: return Cube();
    case engine::PrimitiveType::Sphere: return Sphere(division);
    case engine::PrimitiveType::Capsule: return Capsule(division);
    case engine::PrimitiveType::Cylinder: return Cylinder(division);
    case engine::PrimitiveType::Plane: {
        MeshGeometry plane;
        AddQuad(plane, {0, 0, 0}, {5, 0, 0}, {0, 0, -5});
        return plane;
    }
    case engine::PrimitiveType::Quad: {
        MeshGeometry quad;
        // Faces -Z, since (-0.5, 0, 0) x (0, 0.5, 0) points that way.
        AddQuad(quad, {0, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0});
        return quad;
    }
    case engine::PrimitiveType::None: break;
    }
    return {};
}

// The mesh's normals count only when there is one per vertex. Its indices must lie within its
// vertices, and texture coordinates stay zero on both paths.
MeshGeometry MeshGeometry::FromMesh(const engine::Mesh& mesh)
{
    MeshGeometry geometry;
    geometry.twoSided = true;
    if (mesh.normals.size() == mesh.vertices.size()) {
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
            geometry.vertices.push_back({mesh.vertices[i], mesh.normals[i], {0.0f, 0.0f}});
        for (int index : mesh.triangles) geometry.indices.push_back(static_cast<std::uint32_t>(index));
        return geometry;
    }
    // Without normals every triangle gets its own corners, so that flat faces light flat.
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const std::array<glm::vec3, 3> corners{mesh.vertices[static_cast<std::size_t>(mesh.triangles[t])],
                                               mesh.vertices[static_cast<std::size_t>(mesh.triangles[t + 1])],
                                               mesh.vertices[static_cast<std::size_t>(mesh.triangles[t + 2])]};
        glm::vec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
        const float length = glm::length(normal);
        // A triangle without area has no direction of its own; it gets +Y instead of a division by
        // zero.
        normal = length > 0.0f ? normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
        for (const glm::vec3& corner : corners) {
            geometry.indices.push_back(static_cast<std::uint32_t>(geometry.vertices.size()));
            geometry.vertices.push_back({corner, normal, {0.0f, 0.0f}});
        }
    }
    return geometry;
}

} // namespace device
