/*
 * Gives a collider its sphere form: a local centre and radius that become a Bullet shape, a
 * volume, a closest point and navigation triangles. These all take their size from one scaled
 * radius, so they agree under uneven scaling, and the setters report each change through
 * ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/NavigationShapes.h"

#include <btBulletCollisionCommon.h>

#include <glm/common.hpp>

namespace engine {

void SphereCollider::SetCenter(const glm::vec3& center)
{
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius)
{
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::Validate()
{
    if (radius_ < 0.0f) {
        Log::Error("'{}': SphereCollider radius {} is negative; using 0", gameObject().name(), radius_);
        radius_ = 0.0f;
    }
}

// The largest axis sets the size, so the result stays a sphere, and the sign of a mirrored axis is
// dropped: radius 0.5 at scale (1, -3, 2) gives 1.5.
float SphereCollider::WorldRadius(const glm::vec3& scale) const
{
    const glm::vec3 size = glm::abs(scale);
    return radius_ * std::max(size.x, std::max(size.y, size.z));
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& scale) const
{
    // The floor keeps the physics shape from shrinking to nothing at zero radius or scale; volume
    // and closest point use the radius without it.
    return std::make_unique<btSphereShape>(std::max(WorldRadius(scale), 1e-4f));
}

float SphereCollider::Volume(const glm::vec3& scale) const
{
    const float radius = WorldRadius(scale);
    return 4.0f / 3.0f * Mathf::PI * radius * radius * radius;
}

Vector3 SphereCollider::ClosestPoint(const glm::vec3& point) const
{
    const glm::vec3 center = WorldCenter();
    const float radius = WorldRadius(LossyScale());
    const glm::vec3 offset = point - center;
    const float distance = glm::length(offset);
    // A point inside or on the surface is its own answer. For a radius of zero or more this also
    // keeps a zero distance out of the division below.
    if (distance <= radius) return point;
    return center + offset * (radius / distance);
}

void SphereCollider::AppendNavigationGeometry(std::vector<glm::vec3>& vertices, std::vector<int>& triangles,
                                              std::vector<NavigationBox>&) const
{
    AppendRoundShapeTriangles(WorldCenter(), WorldRotation(), WorldRadius(LossyScale()), 0.0f, vertices, triangles);
}

void SphereCollider::Describe(FieldList<SphereCollider> fields)
{
    Collider::Describe(fields.Base<Collider>());
    fields.Field("center", &SphereCollider::center_).Field("radius", &SphereCollider::radius_);
}

} // namespace engine
