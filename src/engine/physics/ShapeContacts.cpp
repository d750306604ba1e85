#include "engine/physics/ShapeContacts.h"

#include "engine/physics/SegmentGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Nearer than this the surfaces' nearest points give no direction to push along.
constexpr btScalar kTouching = 1e-6f;
// An axis this much worse than a face normal still loses to it, so that a capsule sunk into a face
// keeps that face's normal from step to step instead of flickering to an edge's.
constexpr btScalar kFacePreference = 1e-4f;
// Ends of what lies over a face closer than this give one contact, not two.
constexpr btScalar kSameEnd = 1e-3f;
// Segments this close to parallel (the cosine of their angle) lie along one another.
constexpr btScalar kParallel = 0.999f;

btVector3 ClampToBox(const btVector3& point, const btVector3& half)
{
    return btVector3(btClamped(point.x(), -half.x(), half.x()), btClamped(point.y(), -half.y(), half.y()),
                     btClamped(point.z(), -half.z(), half.z()));
}

btScalar Distance2ToBox(const btVector3& point, const btVector3& half) { return (point - ClampToBox(point, half)).length2(); }

// The parameter t in [0, 1] of the point of start + t * path nearest to the box around the origin.
// The squared distance to the box is a sum of one quadratic per axis, each switching on where the
// segment crosses one of the box's slab planes; between those crossings it is one quadratic, so the
// minimum is the best of the minima of a few quadratics.
btScalar NearestParameterToBox(const btVector3& start, const btVector3& path, const btVector3& half)
{
    std::array<btScalar, 8> cuts{};
    std::size_t count = 0;
    cuts[count++] = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(path[axis]) <= SIMD_EPSILON) continue;
        for (const btScalar bound : {-half[axis], half[axis]}) {
            const btScalar t = (bound - start[axis]) / path[axis];
            if (!(t > 0 && t < 1)) continue;
            // Kept in order as they come: there are at most six.
            std::size_t at = count++;
            for (; cuts[at - 1] > t; --at) cuts[at] = cuts[at - 1];
            cuts[at] = t;
        }
    }
    cuts[count++] = 1;
    btScalar bestT = 0, best = BT_LARGE_FLOAT;
    for (std::size_t k = 0; k + 1 < count; ++k) {
        const btScalar from = cuts[k], to = cuts[k + 1];
        const btScalar middle = (from + to) * 0.5f;
        // Over this stretch each axis is either inside its slab or beyond one fixed plane of it.
        btScalar a = 0, b = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const btScalar x = start[axis] + path[axis] * middle;
            if (x > half[axis] || x < -half[axis]) {
                const btScalar plane = x > half[axis] ? half[axis] : -half[axis];
                a += path[axis] * path[axis];
                b += path[axis] * (start[axis] - plane);
            }
        }
        const btScalar t = a > 0 ? btClamped(-b / a, from, to) : from;
        const btScalar distance2 = Distance2ToBox(start + path * t, half);
        if (distance2 < best) {
            best = distance2;
            bestT = t;
        }
    }
    return bestT;
}

// The contact of a box-frame capsule whose core meets the box: the least push separating them, over
// the axes a segment and a box can be told apart on (the box's three and the segment's direction
// crossed with each).
struct Push {
    btVector3 normal;
    btScalar depth;
    int face; // the box axis of the normal, or -1 for one across an edge
    int edge; // for one across an edge, the box axis the edge runs along
};

Push LeastPush(const btVector3& start, const btVector3& end, btScalar radius, const btVector3& half)
{
    Push best{btVector3(0, 1, 0), BT_LARGE_FLOAT, -1, -1};
    const auto consider = [&](const btVector3& axis, int face, int edge, btScalar handicap) {
        const btScalar boxRadius = half.dot(axis.absolute());
        const btScalar a = axis.dot(start), b = axis.dot(end);
        const btScalar up = boxRadius - (std::min(a, b) - radius);
        const btScalar down = std::max(a, b) + radius + boxRadius;
        if (up + handicap < best.depth) best = Push{axis, up, face, edge};
        if (down + handicap < best.depth) best = Push{-axis, down, face, edge};
    };
    for (int axis = 0; axis < 3; ++axis) {
        btVector3 normal(0, 0, 0);
        normal[axis] = 1;
        consider(normal, axis, -1, 0);
    }
    const btVector3 path = end - start;
    for (int axis = 0; axis < 3; ++axis) {
        btVector3 edge(0, 0, 0);
        edge[axis] = 1;
        const btVector3 across = path.cross(edge);
        if (across.length2() > 1e-6f * path.length2()) consider(across.normalized(), -1, axis, kFacePreference);
    }
    return best;
}

// The contacts, in the box's frame, of the capsule along the face of the box with the given axis
// and side: the ends of the part of the segment over the face, each where it comes within reach.
void FaceContacts(const btVector3& start, const btVector3& path, btScalar radius, const btVector3& half, int face,
                  btScalar side, btScalar reach, ShapeContacts& contacts)
{
    btScalar from = 0, to = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (axis == face) continue;
        if (std::abs(path[axis]) <= SIMD_EPSILON) {
            if (std::abs(start[axis]) > half[axis]) return;
            continue;
        }
        btScalar enter = (-half[axis] - start[axis]) / path[axis];
        btScalar leave = (half[axis] - start[axis]) / path[axis];
        if (enter > leave) std::swap(enter, leave);
        from = std::max(from, enter);
        to = std::min(to, leave);
    }
    if (from > to) return;
    btVector3 normal(0, 0, 0);
    normal[face] = side;
    const bool oneEnd = (to - from) * path.length() < kSameEnd;
    const std::array<btScalar, 2> ends{oneEnd ? (from + to) * 0.5f : from, to};
    for (std::size_t i = 0; i < (oneEnd ? 1u : 2u); ++i) {
        btVector3 point = start + path * ends[i];
        const btScalar distance = side * point[face] - half[face] - radius;
        if (distance >= reach) continue;
        point[face] = side * half[face];
        contacts.Add(point, normal, distance);
    }
}

// The contacts, in the box's frame, of a capsule lying along the box's edge parallel to the given
// axis: the ends of the part of the segment beside the edge, each where it comes within reach. A
// capsule crossing the edge touches it at one point, the nearest.
void EdgeContacts(const btVector3& start, const btVector3& path, btScalar radius, const btVector3& half, int edge,
                  btScalar reach, ShapeContacts& contacts)
{
    if (std::abs(path[edge]) < kParallel * path.length()) return;
    btScalar from = (-half[edge] - start[edge]) / path[edge];
    btScalar to = (half[edge] - start[edge]) / path[edge];
    if (from > to) std::swap(from, to);
    from = std::max(from, btScalar(0));
    to = std::min(to, btScalar(1));
    if (from > to || (to - from) * path.length() < kSameEnd) return;
    for (const btScalar t : {from, to}) {
        const btVector3 point = start + path * t;
        const btVector3 onBox = ClampToBox(point, half);
        const btScalar gap = (point - onBox).length();
        if (gap > kTouching && gap - radius < reach) contacts.Add(onBox, (point - onBox) / gap, gap - radius);
    }
}

} // namespace

CapsuleSegment CapsuleAt(const btCapsuleShape& shape, const btTransform& pose)
{
    const btVector3 halfAxis = pose.getBasis().getColumn(shape.getUpAxis()) * shape.getHalfHeight();
    return CapsuleSegment{pose.getOrigin() - halfAxis, pose.getOrigin() + halfAxis, shape.getRadius()};
}

ShapeContacts CapsuleBoxContacts(const CapsuleSegment& capsule, const btVector3& coreHalfExtents, btScalar rounding,
                                 const btTransform& box, btScalar reach)
{
    // All in the box's frame, where the box is centred and unturned. The rounding goes onto the
    // capsule: its core against the box's core, with the two radii added.
    const btVector3 start = box.invXform(capsule.start);
    const btVector3 end = box.invXform(capsule.end);
    const btVector3 path = end - start;
    const btScalar radius = capsule.radius + rounding;

    const btVector3 nearest = start + path * NearestParameterToBox(start, path, coreHalfExtents);
    const btVector3 onBox = ClampToBox(nearest, coreHalfExtents);
    const btScalar gap = (nearest - onBox).length();
    ShapeContacts local;
    if (gap > kTouching) {
        if (gap - radius >= reach) return {};
        // Beyond exactly one face's plane the nearest box point lies inside that face.
        int face = -1, outside = 0;
        for (int axis = 0; axis < 3; ++axis) {
            if (std::abs(nearest[axis]) > coreHalfExtents[axis]) {
                face = axis;
                ++outside;
            }
        }
        if (outside == 1) FaceContacts(start, path, radius, coreHalfExtents, face, nearest[face] > 0 ? 1.0f : -1.0f, reach, local);
        if (outside == 2) {
            int edge = 0;
            while (std::abs(nearest[edge]) > coreHalfExtents[edge]) ++edge;
            EdgeContacts(start, path, radius, coreHalfExtents, edge, reach, local);
        }
        if (local.empty()) local.Add(onBox, (nearest - onBox) / gap, gap - radius);
    } else {
        const Push push = LeastPush(start, end, radius, coreHalfExtents);
        if (push.face >= 0) {
            const btScalar side = push.normal[push.face];
            FaceContacts(start, path, radius, coreHalfExtents, push.face, side, reach, local);
            if (local.empty()) {
                btVector3 onFace = nearest;
                onFace[push.face] = side * coreHalfExtents[push.face];
                local.Add(onFace, push.normal, -push.depth);
            }
        } else {
            // Across an edge: the contact is where the segment passes nearest to the box's edge on
            // that side.
            btVector3 edgeStart, edgeEnd;
            for (int axis = 0; axis < 3; ++axis) {
                const btScalar corner = push.normal[axis] >= 0 ? coreHalfExtents[axis] : -coreHalfExtents[axis];
                edgeStart[axis] = axis == push.edge ? -coreHalfExtents[axis] : corner;
                edgeEnd[axis] = axis == push.edge ? coreHalfExtents[axis] : corner;
            }
            const btScalar t = NearestSegmentParameters(start, path, edgeStart, edgeEnd - edgeStart).second;
            local.Add(edgeStart + (edgeEnd - edgeStart) * t, push.normal, -push.depth);
        }
    }

    ShapeContacts world;
    for (const ShapeContact& contact : local)
        world.Add(box * (contact.pointOnB + contact.normalOnB * rounding), box.getBasis() * contact.normalOnB,
                  contact.distance);
    return world;
}

ShapeContacts SphereBoxContacts(const btVector3& centre, btScalar radius, const btVector3& coreHalfExtents,
                                btScalar rounding, const btTransform& box, btScalar reach)
{
    // In the box's frame, the rounding on the sphere as for capsules.
    const btVector3 local = box.invXform(centre);
    const btScalar reachOfCore = radius + rounding;
    btVector3 onCore = ClampToBox(local, coreHalfExtents);
    const btVector3 offset = local - onCore;
    const btScalar gap = offset.length();
    ShapeContacts contacts;
    btVector3 normal(0, 0, 0);
    btScalar distance;
    if (gap > kTouching) {
        distance = gap - reachOfCore;
        if (distance >= reach) return contacts;
        normal = offset / gap;
    } else {
        // The centre inside the core: out through the nearest face.
        int face = 0;
        for (int axis = 1; axis < 3; ++axis)
            if (coreHalfExtents[axis] - std::abs(local[axis]) < coreHalfExtents[face] - std::abs(local[face])) face = axis;
        const btScalar side = local[face] >= 0 ? 1.0f : -1.0f;
        normal[face] = side;
        onCore[face] = side * coreHalfExtents[face];
        distance = -(coreHalfExtents[face] - std::abs(local[face])) - reachOfCore;
    }
    contacts.Add(box * (onCore + normal * rounding), box.getBasis() * normal, distance);
    return contacts;
}

ShapeContacts CapsuleCapsuleContacts(const CapsuleSegment& a, const CapsuleSegment& b, btScalar reach)
{
    const btVector3 pathA = a.end - a.start, pathB = b.end - b.start;
    const auto [s, t] = NearestSegmentParameters(a.start, pathA, b.start, pathB);
    const btVector3 onCoreB = b.start + pathB * t;
    const btVector3 offset = a.start + pathA * s - onCoreB;
    const btScalar apart = offset.length();
    const btScalar radii = a.radius + b.radius;
    ShapeContacts contacts;
    if (apart - radii >= reach) return contacts;
    // Lying side by side, the two touch all along the stretch where they overlap: its ends hold
    // them as two points would.
    const btScalar lengthA = pathA.length(), lengthB = pathB.length();
    if (lengthA > kSameEnd && lengthB > kSameEnd && std::abs(pathA.dot(pathB)) > kParallel * lengthA * lengthB) {
        const btScalar toStart = (a.start - b.start).dot(pathB) / (lengthB * lengthB);
        const btScalar toEnd = (a.end - b.start).dot(pathB) / (lengthB * lengthB);
        const btScalar from = std::max(std::min(toStart, toEnd), btScalar(0));
        const btScalar to = std::min(std::max(toStart, toEnd), btScalar(1));
        if ((to - from) * lengthB >= kSameEnd) {
            for (const btScalar end : {from, to}) {
                const btVector3 onB = b.start + pathB * end;
                const btScalar onA = btClamped((onB - a.start).dot(pathA) / (lengthA * lengthA), btScalar(0), btScalar(1));
                const btVector3 across = a.start + pathA * onA - onB;
                const btScalar gap = across.length();
                if (gap > kTouching && gap - radii < reach) contacts.Add(onB + across * (b.radius / gap), across / gap, gap - radii);
            }
            if (!contacts.empty()) return contacts;
        }
    }
    btVector3 normal;
    if (apart > kTouching) {
        normal = offset / apart;
    } else {
        // The cores cross: any direction square to both separates them.
        normal = pathA.cross(pathB);
        if (normal.length2() > SIMD_EPSILON) {
            normal.normalize();
        } else {
            btVector3 other;
            btPlaneSpace1(lengthB > SIMD_EPSILON ? pathB / lengthB : btVector3(0, 1, 0), normal, other);
        }
    }
    contacts.Add(onCoreB + normal * b.radius, normal, apart - radii);
    return contacts;
}

ShapeContacts SphereCapsuleContacts(const btVector3& centre, btScalar radius, const CapsuleSegment& capsule,
                                    btScalar reach)
{
    const btVector3 path = capsule.end - capsule.start;
    const btScalar length2 = path.length2();
    const btScalar t = length2 > SIMD_EPSILON ? btClamped((centre - capsule.start).dot(path) / length2, btScalar(0), btScalar(1)) : 0;
    const btVector3 core = capsule.start + path * t;
    const btVector3 offset = centre - core;
    const btScalar apart = offset.length();
    const btScalar distance = apart - radius - capsule.radius;
    ShapeContacts contacts;
    if (distance >= reach) return contacts;
    btVector3 normal;
    if (apart > kTouching) {
        normal = offset / apart;
    } else {
        // Centred on the core: any direction square to it separates them as little as any other.
        btVector3 other;
        btPlaneSpace1(length2 > SIMD_EPSILON ? path.normalized() : btVector3(0, 1, 0), normal, other);
    }
    contacts.Add(core + normal * capsule.radius, normal, distance);
    return contacts;
}

} // namespace engine
