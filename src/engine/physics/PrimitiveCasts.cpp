#include "engine/physics/PrimitiveCasts.h"

#include "engine/physics/SegmentGeometry.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr btScalar kNoHit = std::numeric_limits<btScalar>::infinity();
// A direction component below this runs parallel to a box's slab or a capsule's axis.
constexpr btScalar kParallel = 1e-9f;

// A path as its start, unit direction and length: distances along a unit direction stay accurate
// for long paths, where the squares of a quadratic in the path's fraction would lose the answer.
struct Path {
    btVector3 origin;
    btVector3 unit;
    btScalar length;
};

std::optional<Path> PathOf(const btVector3& from, const btVector3& to)
{
    const btVector3 along = to - from;
    const btScalar length = along.length();
    if (!(length > 0)) return std::nullopt;
    return Path{from, along / length, length};
}

// Where a path enters a shape: the distance along it and the shape's outward normal there. A path
// starting inside (or on the surface) is `inside` and enters nowhere.
struct Entry {
    btScalar distance = kNoHit;
    btVector3 normal{0, 0, 0};
    bool inside = false;

    bool Within(btScalar length) const { return !inside && distance <= length; }
    void Keep(btScalar candidate, const btVector3& candidateNormal)
    {
        if (candidate < distance) {
            distance = candidate;
            normal = candidateNormal;
        }
    }
};

btVector3 ClosestOnSegment(const btVector3& point, const btVector3& a, const btVector3& b)
{
    const btVector3 ab = b - a;
    const btScalar length2 = ab.length2();
    if (!(length2 > 0)) return a;
    return a + ab * btClamped((point - a).dot(ab) / length2, btScalar(0), btScalar(1));
}

// The distance at which a path from outside the sphere enters it. The miss distance is taken off
// the path's line directly rather than as a difference of large squares.
btScalar EnterSphere(const Path& path, const btVector3& centre, btScalar radius)
{
    const btVector3 offset = path.origin - centre;
    const btScalar along = offset.dot(path.unit);
    if (along >= 0) return kNoHit;
    const btScalar miss2 = (offset - path.unit * along).length2();
    const btScalar radius2 = radius * radius;
    if (miss2 > radius2) return kNoHit;
    return -along - std::sqrt(radius2 - miss2);
}

// A capsule is its two end spheres and the cylinder between them; the nearest entry of the three.
Entry EnterCapsule(const Path& path, const btVector3& a, const btVector3& b, btScalar radius)
{
    Entry entry;
    const btVector3 nearest = ClosestOnSegment(path.origin, a, b);
    if ((path.origin - nearest).length2() <= radius * radius) {
        entry.inside = true;
        return entry;
    }
    for (const btVector3* end : {&a, &b}) {
        const btScalar distance = EnterSphere(path, *end, radius);
        if (distance < kNoHit) entry.Keep(distance, (path.origin + path.unit * distance - *end).normalized());
    }
    const btVector3 axis = b - a;
    const btScalar axisLength = axis.length();
    if (!(axisLength > 0)) return entry;
    const btVector3 w = axis / axisLength;
    // Across the axis the cylinder is a circle and the path a line through the plane.
    const btVector3 offset = path.origin - a;
    const btVector3 offsetAcross = offset - w * offset.dot(w);
    const btVector3 unitAcross = path.unit - w * path.unit.dot(w);
    const btScalar speed2 = unitAcross.length2();
    const btScalar radius2 = radius * radius;
    if (speed2 <= kParallel || offsetAcross.length2() <= radius2) return entry;
    const btScalar speed = std::sqrt(speed2);
    const btVector3 direction = unitAcross / speed;
    const btScalar along = offsetAcross.dot(direction);
    if (along >= 0) return entry;
    const btScalar miss2 = (offsetAcross - direction * along).length2();
    if (miss2 > radius2) return entry;
    const btScalar distance = (-along - std::sqrt(radius2 - miss2)) / speed;
    const btScalar axial = (offset + path.unit * distance).dot(w);
    if (axial >= 0 && axial <= axisLength) entry.Keep(distance, (offsetAcross + unitAcross * distance).normalized());
    return entry;
}

// Where a path in the box's frame enters the box of these half extents through its faces: the
// entering distance and face (axis -1 when it starts within every slab). False when it misses.
struct SlabEntry {
    btScalar distance;
    int axis;
    btScalar side; // the sign of the entered face's normal on its axis
};

bool EnterSlabs(const btVector3& origin, const btVector3& unit, const btVector3& half, SlabEntry& slab)
{
    slab = SlabEntry{-kNoHit, -1, 0};
    btScalar exit = kNoHit;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(unit[i]) < kParallel) {
            if (std::abs(origin[i]) > half[i]) return false;
            continue;
        }
        const btScalar inverse = 1 / unit[i];
        const btScalar side = unit[i] > 0 ? btScalar(-1) : btScalar(1);
        const btScalar nearPlane = (side * half[i] - origin[i]) * inverse;
        const btScalar farPlane = (-side * half[i] - origin[i]) * inverse;
        if (nearPlane > slab.distance) slab = SlabEntry{nearPlane, i, side};
        exit = std::min(exit, farPlane);
    }
    return slab.distance <= exit && exit >= 0;
}

// The corner of a box of these half extents on the positive side of the axes whose bits are set.
btVector3 Corner(const btVector3& half, int bits)
{
    return btVector3((bits & 1) ? half.x() : -half.x(), (bits & 2) ? half.y() : -half.y(),
                     (bits & 4) ? half.z() : -half.z());
}

btVector3 AxisVector(int axis, btScalar length)
{
    btVector3 v(0, 0, 0);
    v[axis] = length;
    return v;
}

// A path meeting a box's face; one starting within every slab (or on a face) is inside.
Entry FaceEntry(const SlabEntry& slab)
{
    Entry entry;
    if (slab.axis < 0 || slab.distance <= 0) entry.inside = true;
    else entry.Keep(slab.distance, AxisVector(slab.axis, slab.side));
    return entry;
}

Entry EnterBox(const Path& path, const btVector3& half)
{
    SlabEntry slab;
    if (!EnterSlabs(path.origin, path.unit, half, slab)) return Entry{};
    return FaceEntry(slab);
}

// A box rounded by `radius` (the box swept by a sphere) is the box grown by the radius along each
// axis, with its edges and corners cut down to the capsules around the box's edges. Where the path
// enters the grown box tells which part it can meet first: a face, one edge or the three edges of a
// corner. Works in the box's frame.
Entry EnterRoundedBox(const Path& path, const btVector3& half, btScalar radius)
{
    Entry entry;
    SlabEntry slab;
    if (!EnterSlabs(path.origin, path.unit, half + btVector3(radius, radius, radius), slab)) return entry;
    const btScalar start = std::max(slab.distance, btScalar(0));
    if (start > path.length) return entry;
    const btVector3 point = path.origin + path.unit * start;
    int outside = 0, above = 0;
    for (int i = 0; i < 3; ++i) {
        if (point[i] < -half[i]) outside |= 1 << i;
        if (point[i] > half[i]) {
            outside |= 1 << i;
            above |= 1 << i;
        }
    }
    const int count = (outside & 1) + (outside >> 1 & 1) + (outside >> 2 & 1);
    if (count <= 1) return FaceEntry(slab);
    // An edge's capsule runs between the corners on either side of its free axis; a corner's three
    // edges start at it.
    const auto meetEdge = [&](const btVector3& a, const btVector3& b) {
        const Entry edge = EnterCapsule(path, a, b, radius);
        entry.inside = entry.inside || edge.inside;
        entry.Keep(edge.distance, edge.normal);
    };
    if (count == 2) {
        const int free = 7 & ~outside;
        meetEdge(Corner(half, above), Corner(half, above | free));
    } else {
        for (int axis = 0; axis < 3; ++axis) meetEdge(Corner(half, above), Corner(half, above ^ (1 << axis)));
    }
    if (entry.inside) entry.distance = kNoHit;
    return entry;
}

// The entry of a path into the primitive grown by `radius` (the primitive swept by a sphere).
Entry EnterGrown(const Primitive& primitive, const Path& path, btScalar radius)
{
    switch (primitive.kind) {
    case Primitive::Kind::Sphere: {
        Entry entry;
        const btScalar grown = primitive.radius + radius;
        if ((path.origin - primitive.a).length2() <= grown * grown) {
            entry.inside = true;
        } else {
            const btScalar distance = EnterSphere(path, primitive.a, grown);
            if (distance < kNoHit)
                entry.Keep(distance, (path.origin + path.unit * distance - primitive.a).normalized());
        }
        return entry;
    }
    case Primitive::Kind::Capsule:
        return EnterCapsule(path, primitive.a, primitive.b, primitive.radius + radius);
    case Primitive::Kind::Box: {
        const btMatrix3x3 toBox = primitive.pose.getBasis().transpose();
        const Path local{primitive.pose.invXform(path.origin), toBox * path.unit, path.length};
        Entry entry = radius > 0 ? EnterRoundedBox(local, primitive.halfExtents, radius)
                                 : EnterBox(local, primitive.halfExtents);
        entry.normal = primitive.pose.getBasis() * entry.normal;
        return entry;
    }
    }
    return Entry{};
}

std::optional<CastHit> HitOf(const Entry& entry, const Path& path, btScalar radius)
{
    if (!entry.Within(path.length)) return std::nullopt;
    const btVector3 centre = path.origin + path.unit * entry.distance;
    return CastHit{entry.distance / path.length, centre - entry.normal * radius, entry.normal};
}

// The nearest contact of a moving capsule so far: where along its path, the shape's outward normal
// there and the point of the capsule's axis that touches.
struct Contact {
    btScalar distance = kNoHit;
    btVector3 normal{0, 0, 0};
    btVector3 axisPoint{0, 0, 0};

    void Keep(const Entry& entry, const btVector3& point)
    {
        if (!entry.inside && entry.distance < distance) {
            distance = entry.distance;
            normal = entry.normal;
            axisPoint = point;
        }
    }
};

// The segment a0-a1 moving along the path against the segment e0-e1, where they come within
// `reach` of each other at points inside both: the gap between their two lines, along the normal
// of both, closes to the reach there. Parallel segments meet first at an end, which is not this.
void SidesMeet(const Path& path, const btVector3& a0, const btVector3& a1, const btVector3& e0, const btVector3& e1,
               btScalar reach, Contact& contact)
{
    const btVector3 alongA = a1 - a0, alongE = e1 - e0;
    btVector3 across = alongA.cross(alongE);
    const btScalar across2 = across.length2();
    if (!(across2 > 1e-10f * alongA.length2() * alongE.length2())) return;
    across /= std::sqrt(across2);
    const btScalar gap = (a0 - e0).dot(across);
    const btScalar closing = path.unit.dot(across);
    if (std::abs(gap) <= reach || gap * closing >= 0) return;
    const btScalar distance = (std::abs(gap) - reach) / std::abs(closing);
    // Where the two lines come nearest then: a0 + alongA s and e0 + alongE w.
    const btVector3 offset = a0 + path.unit * distance - e0;
    const btScalar aa = alongA.dot(alongA), ae = alongA.dot(alongE), ee = alongE.dot(alongE);
    const btScalar oa = offset.dot(alongA), oe = offset.dot(alongE);
    const btScalar determinant = ae * ae - aa * ee;
    const btScalar s = (oa * ee - ae * oe) / determinant;
    const btScalar w = (ae * oa - aa * oe) / determinant;
    if (s < 0 || s > 1 || w < 0 || w > 1) return;
    contact.Keep(Entry{distance, gap > 0 ? across : -across, false}, a0 + alongA * s + path.unit * distance);
}

} // namespace

bool IsPrimitiveShape(const btCollisionShape& shape)
{
    const int type = shape.getShapeType();
    return type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE;
}

std::optional<Primitive> PrimitiveOf(const btCollisionShape& shape, const btTransform& pose)
{
    const btVector3& centre = pose.getOrigin();
    switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
        return Primitive{Primitive::Kind::Sphere, centre, centre, static_cast<const btSphereShape&>(shape).getRadius(),
                         pose, btVector3(0, 0, 0)};
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        const btVector3 halfAxis = pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
        return Primitive{Primitive::Kind::Capsule, centre - halfAxis, centre + halfAxis, capsule.getRadius(), pose,
                         btVector3(0, 0, 0)};
    }
    case BOX_SHAPE_PROXYTYPE:
        return Primitive{Primitive::Kind::Box, centre, centre, 0, pose,
                         static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin()};
    default:
        return std::nullopt;
    }
}

bool PathNears(const Primitive& primitive, const btVector3& from, const btVector3& to, btScalar reach)
{
    // Room for the rounding of the exact casts, which may meet a surface a hair beyond it.
    constexpr btScalar kSlack = 1e-2f;
    if (primitive.kind != Primitive::Kind::Box) {
        // A sphere or capsule is all the points within its radius of its axis: exact and cheap.
        const btScalar within = primitive.radius + reach + kSlack;
        return SegmentDistance2(from, to, primitive.a, primitive.b) <= within * within;
    }
    const btVector3& centre = primitive.pose.getOrigin();
    const btScalar within = primitive.halfExtents.length() + reach + kSlack;
    return (ClosestOnSegment(centre, from, to) - centre).length2() <= within * within;
}

std::optional<CastHit> CastRay(const Primitive& primitive, const btVector3& from, const btVector3& to)
{
    const std::optional<Path> path = PathOf(from, to);
    if (!path) return std::nullopt;
    return HitOf(EnterGrown(primitive, *path, 0), *path, 0);
}

std::optional<CastHit> CastSphere(const Primitive& primitive, const btVector3& from, const btVector3& to,
                                  btScalar radius)
{
    const std::optional<Path> path = PathOf(from, to);
    if (!path) return std::nullopt;
    return HitOf(EnterGrown(primitive, *path, radius), *path, radius);
}

std::optional<CastHit> CastCapsule(const Primitive& primitive, const btVector3& end1, const btVector3& end2,
                                   btScalar radius, const btVector3& motion)
{
    const std::optional<Path> path = PathOf(end1, end1 + motion);
    if (!path || Overlaps(primitive, end1, end2, radius)) return std::nullopt;
    // The capsule first touches the shape with an end sphere, with the side of its axis at an edge
    // of a box or along the axis of a capsule, or by an end of that edge or axis (a box's corner)
    // coming against its side: the nearest of those contacts.
    Contact contact;
    const auto endsAgainst = [&](const auto& enter) {
        for (const btVector3* end : {&end1, &end2}) {
            const Entry entry = enter(Path{*end, path->unit, path->length});
            contact.Keep(entry, *end + path->unit * entry.distance);
        }
    };
    // A point of the shape coming (as the capsule sees it) against the capsule grown by `reach`.
    const auto pointAgainst = [&](const btVector3& point, btScalar reach) {
        const Entry entry = EnterCapsule(Path{point, -path->unit, path->length}, end1, end2, reach);
        contact.Keep(Entry{entry.distance, -entry.normal, entry.inside}, point - entry.normal * reach);
    };
    switch (primitive.kind) {
    case Primitive::Kind::Sphere:
    case Primitive::Kind::Capsule: {
        const btScalar reach = radius + primitive.radius;
        endsAgainst([&](const Path& endPath) { return EnterCapsule(endPath, primitive.a, primitive.b, reach); });
        pointAgainst(primitive.a, reach);
        pointAgainst(primitive.b, reach);
        SidesMeet(*path, end1, end2, primitive.a, primitive.b, reach, contact);
        break;
    }
    case Primitive::Kind::Box: {
        endsAgainst([&](const Path& endPath) { return EnterGrown(primitive, endPath, radius); });
        btVector3 corners[8];
        for (int bits = 0; bits < 8; ++bits) {
            corners[bits] = primitive.pose(Corner(primitive.halfExtents, bits));
            pointAgainst(corners[bits], radius);
        }
        for (int bits = 0; bits < 8; ++bits)
            for (int axis = 1; axis < 8; axis <<= 1)
                if (!(bits & axis)) SidesMeet(*path, end1, end2, corners[bits], corners[bits | axis], radius, contact);
        break;
    }
    }
    if (!(contact.distance <= path->length)) return std::nullopt;
    return CastHit{contact.distance / path->length, contact.axisPoint - contact.normal * radius, contact.normal};
}

bool Overlaps(const Primitive& primitive, const btVector3& end1, const btVector3& end2, btScalar radius)
{
    switch (primitive.kind) {
    case Primitive::Kind::Sphere:
    case Primitive::Kind::Capsule: {
        const btScalar reach = primitive.radius + radius;
        return SegmentDistance2(end1, end2, primitive.a, primitive.b) <= reach * reach;
    }
    case Primitive::Kind::Box: {
        const btVector3 start = primitive.pose.invXform(end1);
        const std::optional<Path> path = PathOf(start, primitive.pose.invXform(end2));
        if (path) {
            const Entry entry = EnterRoundedBox(*path, primitive.halfExtents, radius);
            return entry.inside || entry.distance <= path->length;
        }
        const btVector3& half = primitive.halfExtents;
        const btVector3 nearest(btClamped(start.x(), -half.x(), half.x()), btClamped(start.y(), -half.y(), half.y()),
                                btClamped(start.z(), -half.z(), half.z()));
        return (start - nearest).length2() <= radius * radius;
    }
    }
    return false;
}

} // namespace engine
