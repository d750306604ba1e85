#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A fixed triangle mesh in the object's local space: `vertices`, and `triangles` as three vertex
// indices each. Meant for static level geometry and kinematic bodies; a moving (non-kinematic)
// body collides with it only as well as a triangle soup allows. Both faces of a triangle collide.
class MeshCollider : public Collider {
public:
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    // Replaces the mesh; bad indices are reported and the mesh is left empty.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

    Vector3 ClosestPoint(const glm::vec3& point) const override;
    void AppendNavigationGeometry(std::vector<glm::vec3>& vertices, std::vector<int>& triangles,
                                  std::vector<NavigationBox>& solidBoxes) const override;

    static void Describe(FieldList<MeshCollider> fields);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;
    void Validate() override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

} // namespace engine
