#pragma once

#include "engine/render/MeshRenderer.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {
class Mesh;
}

namespace device {

// Triangles ready for the GPU: positions, normals and texture coordinates, indexed. Triangles wind
// counter-clockwise seen from outside in a right-handed view (the renderer culls accordingly).
struct MeshGeometry {
    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;
        glm::vec2 uv;
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // Content meshes come with no promise about their winding, so they are drawn two-sided.
    bool twoSided = false;

    // Round shapes come divided more or less finely: detail 0 is the finest, for shapes seen large;
    // the coarser ones spare small and distant shapes triangles that would be a pixel or two wide.
    static constexpr int kDetailLevels = 3;
    static bool IsRound(engine::PrimitiveType type);

    // The built-in shapes at the sizes MeshRenderer documents; empty for PrimitiveType::None.
    // `detail` applies to the round shapes alone.
    static MeshGeometry Primitive(engine::PrimitiveType type, int detail = 0);
    // A mesh resource; normals are made per face where the file has none.
    static MeshGeometry FromMesh(const engine::Mesh& mesh);
};

} // namespace device
