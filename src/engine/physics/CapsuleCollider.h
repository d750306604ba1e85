#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center` (local space) along local X, Y or Z (`direction` 0, 1, 2). `height`
// is the whole length, caps included; a height below twice the radius leaves a sphere. Changing
// the height or radius keeps the centre where it is.
class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int direction);

    Vector3 ClosestPoint(const glm::vec3& point) const override;
    void AppendNavigationGeometry(std::vector<glm::vec3>& vertices, std::vector<int>& triangles,
                                  std::vector<NavigationBox>& solidBoxes) const override;

    static void Describe(FieldList<CapsuleCollider> fields);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    glm::vec3 shapeCenter() const override { return center_; }
    float Volume(const glm::vec3& scale) const override;
    void Validate() override;

private:
    // World radius and the half length of the straight part between the cap centres.
    float WorldRadius(const glm::vec3& scale) const;
    float WorldHalfSegment(const glm::vec3& scale) const;
    // The two cap centres in world space.
    void WorldSegment(glm::vec3& a, glm::vec3& b) const;

    Vector3 center_{0.0f, 0.0f, 0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine
