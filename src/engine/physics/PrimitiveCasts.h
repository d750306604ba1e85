#pragma once

// Exact answers for rays, sphere and capsule casts and overlaps against the shapes our box, sphere
// and capsule colliders make, for the physics sources only. Bullet answers these with its generic
// convex casts (GJK and conservative advancement), which cost tens of thousands of instructions a
// query and round box edges by the collision margin; these closed forms meet the collider's own
// surface. Meshes and other shapes are left to Bullet.
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <optional>

class btCollisionShape;

namespace engine {

// A box, sphere or capsule where the world holds it.
struct Primitive {
    enum class Kind { Sphere, Capsule, Box };
    Kind kind;
    // Sphere: both at its centre. Capsule: the ends of its axis.
    btVector3 a, b;
    btScalar radius = 0; // sphere and capsule
    // Box: its placement and half extents (the surface, margin included).
    btTransform pose;
    btVector3 halfExtents;
};

// The primitive of a Bullet shape placed at `pose`; nothing for shapes answered by Bullet.
std::optional<Primitive> PrimitiveOf(const btCollisionShape& shape, const btTransform& pose);
bool IsPrimitiveShape(const btCollisionShape& shape);

// Where a query first meets a primitive: the fraction of its path, the point on the primitive's
// surface and the surface's outward normal there.
struct CastHit {
    btScalar fraction;
    btVector3 point;
    btVector3 normal;
};

// The ray from `from` to `to` where it enters the primitive; nothing from inside or on the surface.
std::optional<CastHit> CastRay(const Primitive& primitive, const btVector3& from, const btVector3& to);
// A sphere of `radius` moved from `from` to `to`; nothing when it overlaps the primitive at the start.
std::optional<CastHit> CastSphere(const Primitive& primitive, const btVector3& from, const btVector3& to,
                                  btScalar radius);
// A capsule between `end1` and `end2` moved by `motion`; nothing when it overlaps the primitive at
// the start.
std::optional<CastHit> CastCapsule(const Primitive& primitive, const btVector3& end1, const btVector3& end2,
                                   btScalar radius, const btVector3& motion);
// Whether a path from `from` to `to` may come within `reach` of the primitive (of the sphere around
// a box): a look costing a fraction of an exact cast, which rules out most of what lies beside a
// query's path.
bool PathNears(const Primitive& primitive, const btVector3& from, const btVector3& to, btScalar reach);
// Whether the sphere (end1 == end2) or capsule touches or overlaps the primitive.
bool Overlaps(const Primitive& primitive, const btVector3& end1, const btVector3& end2, btScalar radius);

} // namespace engine
