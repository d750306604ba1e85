#pragma once

#include "device/GlApi.h"
#include "device/MeshGeometry.h"

namespace device {

// One mesh on the GPU: its vertex array, vertex buffer and index buffer. Instanced draws point the
// per-instance attributes at a slice of a shared instance buffer just before drawing.
class GpuMesh {
public:
    explicit GpuMesh(const MeshGeometry& geometry);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    bool twoSided() const { return twoSided_; }
    GLsizei indexCount() const { return indexCount_; }
    void Bind() const { glBindVertexArray(vertexArray_); }

    // Points the per-instance attributes (locations kFirstInstanceAttribute on) at `instanceBuffer`
    // from byte `offset`, `floatsPerInstance` floats per instance, as consecutive vec4s.
    void PointInstancesAt(GLuint instanceBuffer, std::size_t offset, int floatsPerInstance) const;
    void DrawInstanced(GLsizei instances) const;

    static constexpr GLuint kFirstInstanceAttribute = 3;

private:
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLsizei indexCount_ = 0;
    bool twoSided_ = false;
};

} // namespace device
