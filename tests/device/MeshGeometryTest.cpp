/*
 * Builds primitive meshes through MeshGeometry::Primitive at growing detail numbers and checks
 * them against the mesh of detail 0, whose bounds are the reference for size. A cube, which is not
 * round, stands as the counterexample.
 */
#include "device/MeshGeometry.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

namespace {

struct Extent {
    // The bounds start inside out, so the first vertex replaces both. A mesh without vertices
    // would keep low above high.
    glm::vec3 low{1e9f};
    glm::vec3 high{-1e9f};
};

Extent ExtentOf(const device::MeshGeometry& geometry)
{
    Extent extent;
    for (const device::MeshGeometry::Vertex& vertex : geometry.vertices) {
        extent.low = glm::min(extent.low, vertex.position);
        extent.high = glm::max(extent.high, vertex.position);
    }
    return extent;
}

// Every coarser division of a round shape has fewer triangles, the same size, indices that stay
// inside its corners and normals of unit length.
TEST(MeshGeometryTest, CoarserRoundShapesKeepTheirSizeWithFewerTriangles)
{
    for (const engine::PrimitiveType type : {engine::PrimitiveType::Sphere, engine::PrimitiveType::Capsule, engine::PrimitiveType::Cylinder}) {
        SCOPED_TRACE(static_cast<int>(type));
        ASSERT_TRUE(device::MeshGeometry::IsRound(type));
        const Extent finest = ExtentOf(device::MeshGeometry::Primitive(type, 0));
        // SIZE_MAX lets detail 0 pass the strict comparison; from then on each level must have
        // fewer indices than the one before, and equal counts fail.
        std::size_t previous = SIZE_MAX;
        for (int detail = 0; detail < device::MeshGeometry::kDetailLevels; ++detail) {
            const device::MeshGeometry geometry = device::MeshGeometry::Primitive(type, detail);
            EXPECT_LT(geometry.indices.size(), previous);
            previous = geometry.indices.size();
            const Extent extent = ExtentOf(geometry);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(extent.low[axis], finest.low[axis], 1e-5f);
                EXPECT_NEAR(extent.high[axis], finest.high[axis], 1e-5f);
            }
            for (std::uint32_t index : geometry.indices) ASSERT_LT(index, geometry.vertices.size());
            for (const device::MeshGeometry::Vertex& vertex : geometry.vertices) EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
        }
    }
    EXPECT_FALSE(device::MeshGeometry::IsRound(engine::PrimitiveType::Cube));
    // A cube has 6 faces of 2 triangles with 3 indices each, 36 in total, and detail 2 must not
    // reduce it.
    EXPECT_EQ(device::MeshGeometry::Primitive(engine::PrimitiveType::Cube, 2).indices.size(), 36u);
}

} // namespace
