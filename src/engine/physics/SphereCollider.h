/*
 * A collision sphere kept as a local centre and radius. The overrides that build the shape and
 * measure its volume are handed the scale as an argument, so the two stored values stay in local
 * units.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center` (local space). Under a non-uniform scale it takes the largest axis.
class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

    Vector3 ClosestPoint(const glm::vec3& point) const override;
    void AppendNavigationGeometry(std::vector<glm::vec3>& vertices, std::vector<int>& triangles,
                                  std::vector<NavigationBox>& solidBoxes) const override;

    static void Describe(FieldList<SphereCollider> fields);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    glm::vec3 shapeCenter() const override { return center_; }
    float Volume(const glm::vec3& scale) const override;
    void Validate() override;

private:
    float WorldRadius(const glm::vec3& scale) const;

    Vector3 center_{0.0f, 0.0f, 0.0f};
    // Half a unit, so an untouched collider is a ball one unit across before scaling.
    float radius_ = 0.5f;
};

} // namespace engine
