/*
 * Turns a local centre and size into a Bullet box, a volume, a closest point and a navigation box.
 * HalfExtents applies the scale for all four, so they agree on the box's dimensions. The setters
 * store the value first and then call ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/BulletMath.h"

#include <btBulletCollisionCommon.h>

#include <glm/common.hpp>

namespace engine {

void BoxCollider::SetCenter(const glm::vec3& center)
{
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size)
{
    size_ = size;
    ShapeChanged();
}

void BoxCollider::Validate()
{
    if (size_.x < 0.0f || size_.y < 0.0f || size_.z < 0.0f) {
        Log::Error("'{}': BoxCollider size ({}, {}, {}) has a negative side; using its absolute value",
                   gameObject().name(), size_.x, size_.y, size_.z);
        size_ = glm::abs(glm::vec3(size_));
    }
}

// Half sides are never negative, even under a mirroring scale: size 1 at scale -2 gives 1.
glm::vec3 BoxCollider::HalfExtents(const glm::vec3& scale) const { return glm::abs(size_ * scale) * 0.5f; }

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& scale) const
{
    // The floor gives a flat box some thickness in Bullet, while Volume still counts it as 0.
    const glm::vec3 half = glm::max(HalfExtents(scale), glm::vec3(1e-4f));
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet's default margin would round thin boxes; keep the margin inside small sides.
    shape->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
    return shape;
}

float BoxCollider::Volume(const glm::vec3& scale) const
{
    const glm::vec3 half = HalfExtents(scale);
    return 8.0f * half.x * half.y * half.z;
}

Vector3 BoxCollider::ClosestPoint(const glm::vec3& point) const
{
    // In the box's own unscaled frame the box is axis aligned; the scale goes into its extents.
    const glm::vec3 half = HalfExtents(LossyScale());
    const glm::quat rotation = WorldRotation();
    const glm::vec3 center = WorldCenter();
    // Undoing the rotation lets each axis be clamped by itself. With half sides of 1, local (3,
    // 0.5, 0) becomes (1, 0.5, 0), and a point inside comes back as itself, up to rounding.
    const glm::vec3 local = glm::inverse(rotation) * (point - center);
    return center + rotation * glm::clamp(local, -half, half);
}

void BoxCollider::AppendNavigationGeometry(std::vector<glm::vec3>&, std::vector<int>&,
                                           std::vector<NavigationBox>& solidBoxes) const
{
    solidBoxes.push_back(NavigationBox{WorldCenter(), HalfExtents(LossyScale()), WorldRotation()});
}

void BoxCollider::Describe(FieldList<BoxCollider> fields)
{
    Collider::Describe(fields.Base<Collider>());
    fields.Field("center", &BoxCollider::center_).Field("size", &BoxCollider::size_);
}

} // namespace engine
