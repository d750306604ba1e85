/*
 * Turns a capsule's radius, height and direction into a Bullet shape, a volume, a closest point
 * and navigation triangles. Two helpers do the scaling for all of them: WorldRadius comes first,
 * and WorldHalfSegment subtracts it from half the scaled height. AxisTurn gives the closest point
 * and the triangles the same axis that MakeShape gets by choosing a Bullet class.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/NavigationShapes.h"

#include <btBulletCollisionCommon.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

namespace {

// Turns local Y (the axis Bullet's capsule and our triangles use) onto the capsule's axis.
glm::quat AxisTurn(int direction)
{
    // A quarter turn back about Z takes +Y to +X; below, a quarter turn forward about X takes +Y
    // to +Z.
    if (direction == 0) return glm::angleAxis(-Mathf::PI * 0.5f, glm::vec3(0.0f, 0.0f, 1.0f));
    if (direction == 2) return glm::angleAxis(Mathf::PI * 0.5f, glm::vec3(1.0f, 0.0f, 0.0f));
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

} // namespace

void CapsuleCollider::SetCenter(const glm::vec3& center)
{
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius)
{
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction)
{
    direction_ = direction;
    ShapeChanged();
}

void CapsuleCollider::Validate()
{
    if (radius_ < 0.0f) {
        Log::Error("'{}': CapsuleCollider radius {} is negative; using 0", gameObject().name(), radius_);
        radius_ = 0.0f;
    }
    if (height_ < 0.0f) {
        Log::Error("'{}': CapsuleCollider height {} is negative; using 0", gameObject().name(), height_);
        height_ = 0.0f;
    }
    // The direction indexes the scale vector in WorldRadius and WorldHalfSegment, so it must stay
    // within 0 to 2.
    if (direction_ < 0 || direction_ > 2) {
        Log::Error("'{}': CapsuleCollider direction {} is not 0, 1 or 2 (X, Y, Z); using 1", gameObject().name(),
                   direction_);
        direction_ = 1;
    }
}

float CapsuleCollider::WorldRadius(const glm::vec3& scale) const
{
    const glm::vec3 size = glm::abs(scale);
    const auto axis = static_cast<glm::length_t>(direction_);
    float across = 0.0f;
    // The caps stay round under uneven scale by taking the larger of the two scales across the
    // axis: radius 0.5 along Y at scale (1, 2, 3) gives 1.5.
    for (glm::length_t i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, size[i]);
    return radius_ * across;
}

float CapsuleCollider::WorldHalfSegment(const glm::vec3& scale) const
{
    const float length = height_ * std::abs(scale[static_cast<glm::length_t>(direction_)]);
    // Height 2 and radius 0.5 at scale 1 leave 0.5. If the scale across grows to 3, 1 - 1.5 is
    // clamped to 0 and a sphere remains.
    return std::max(length * 0.5f - WorldRadius(scale), 0.0f);
}

void CapsuleCollider::WorldSegment(glm::vec3& a, glm::vec3& b) const
{
    const glm::vec3 center = WorldCenter();
    // The axis turn applies first, in local space, and the object's rotation after it.
    const glm::vec3 axis = WorldRotation() * AxisTurn(direction_) * glm::vec3(0.0f, 1.0f, 0.0f);
    const float half = WorldHalfSegment(LossyScale());
    a = center - axis * half;
    b = center + axis * half;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3& scale) const
{
    const float radius = std::max(WorldRadius(scale), 1e-4f);
    // Bullet's capsule height is the distance between the cap centres, without the caps, hence
    // twice the half segment.
    const float segment = WorldHalfSegment(scale) * 2.0f;
    if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(radius, segment);
    if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(radius, segment);
    return std::make_unique<btCapsuleShape>(radius, segment);
}

float CapsuleCollider::Volume(const glm::vec3& scale) const
{
    const float radius = WorldRadius(scale);
    const float segment = WorldHalfSegment(scale) * 2.0f;
    // The cylinder and the two caps, which make one full sphere, share the factor PI * r * r.
    return Mathf::PI * radius * radius * (segment + 4.0f / 3.0f * radius);
}

Vector3 CapsuleCollider::ClosestPoint(const glm::vec3& point) const
{
    glm::vec3 a, b;
    WorldSegment(a, b);
    const glm::vec3 along = b - a;
    const float lengthSquared = glm::dot(along, along);
    // A sphere has both cap centres in one place; taking t as 0 avoids dividing by zero.
    const float t = lengthSquared > 0.0f ? Mathf::Clamp01(glm::dot(point - a, along) / lengthSquared) : 0.0f;
    const glm::vec3 nearest = a + along * t;
    const glm::vec3 offset = point - nearest;
    const float distance = glm::length(offset);
    const float radius = WorldRadius(LossyScale());
    // Points inside are their own closest point. Returning here also keeps a point exactly on the
    // segment, at distance 0, from the division below.
    if (distance <= radius) return point;
    return nearest + offset * (radius / distance);
}

void CapsuleCollider::AppendNavigationGeometry(std::vector<glm::vec3>& vertices, std::vector<int>& triangles,
                                               std::vector<NavigationBox>&) const
{
    const glm::vec3 scale = LossyScale();
    // The triangles are built along Y, so they need the axis turn before the world rotation.
    AppendRoundShapeTriangles(WorldCenter(), WorldRotation() * AxisTurn(direction_), WorldRadius(scale),
                              WorldHalfSegment(scale), vertices, triangles);
}

void CapsuleCollider::Describe(FieldList<CapsuleCollider> fields)
{
    Collider::Describe(fields.Base<Collider>());
    fields.Field("center", &CapsuleCollider::center_)
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
}

} // namespace engine
