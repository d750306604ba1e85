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

    // The built-in shapes at the sizes MeshRenderer documents; empty for PrimitiveType::None.
    static MeshGeometry Primitive(engine::PrimitiveType type);
    // A mesh resource; normals are made per face where the file has none.
    static MeshGeometry FromMesh(const engine::Mesh& mesh);
};

} // namespace device
