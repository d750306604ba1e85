/*
 * Uploads a mesh once into static GPU buffers and draws it many times in one call. The vertex
 * array records the buffers and the layout of attributes 0 to 2, so Bind restores all of it. A
 * draw goes Bind, PointInstancesAt, DrawInstanced: the last two work on whichever vertex array is
 * bound and do not bind one themselves.
 */
#include "device/GpuMesh.h"

#include <cstdint>

namespace device {

GpuMesh::GpuMesh(const MeshGeometry& geometry)
    : indexCount_(static_cast<GLsizei>(geometry.indices.size())), twoSided_(geometry.twoSided)
{
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(MeshGeometry::Vertex)),
                 geometry.vertices.data(), GL_STATIC_DRAW);
    // This binding is stored in the vertex array, so it must be made while that array is bound.
    // DrawInstanced relies on it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint32_t)),
                 geometry.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshGeometry::Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshGeometry::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshGeometry::Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshGeometry::Vertex, uv)));
    // Unbound so that later buffer or attribute calls elsewhere cannot change this mesh's layout.
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh()
{
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void GpuMesh::PointInstancesAt(GLuint instanceBuffer, std::size_t offset, int floatsPerInstance) const
{
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto stride = static_cast<GLsizei>(floatsPerInstance * sizeof(float));
    // One vec4 attribute for each four floats: 20 floats per instance fill locations 3 to 7, the
    // last starting 64 bytes into the instance.
    for (int column = 0; column * 4 < floatsPerInstance; ++column) {
        const GLuint location = kFirstInstanceAttribute + static_cast<GLuint>(column);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset + static_cast<std::size_t>(column) * 4 * sizeof(float)));
        // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    }
}

void GpuMesh::DrawInstanced(GLsizei instances) const
{
    // The null pointer is an offset of zero into the bound index buffer. The type matches the
    // 32-bit indices uploaded by the constructor.
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, instances);
}

} // namespace device
