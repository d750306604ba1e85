/*
 * Holds a box's unscaled centre and size and implements the collider's shape, volume, closest
 * point and navigation calls from them. Shape and volume are given the scale as an argument, while
 * the other two read the object's current one.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around `center`, both in the object's local space.
class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    Vector3 size() const { return size_; }
    void SetSize(const glm::vec3& size);

    Vector3 ClosestPoint(const glm::vec3& point) const override;
    void AppendNavigationGeometry(std::vector<glm::vec3>& vertices, std::vector<int>& triangles,
                                  std::vector<NavigationBox>& solidBoxes) const override;

    static void Describe(FieldList<BoxCollider> fields);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    glm::vec3 shapeCenter() const override { return center_; }
    float Volume(const glm::vec3& scale) const override;
    void Validate() override;

private:
    // Sides of the box after scaling, halved; the rotation is left to the caller.
    glm::vec3 HalfExtents(const glm::vec3& scale) const;

    Vector3 center_{0.0f, 0.0f, 0.0f};
    Vector3 size_{1.0f, 1.0f, 1.0f};
};

} // namespace engine
