#pragma once

#include <btBulletCollisionCommon.h>

#include <array>
#include <cstddef>

namespace engine {

// One contact between shapes A and B the way Bullet's manifolds take it: a point on B's surface,
// B's normal there (pointing towards A) and the distance between the surfaces along it, negative
// while they overlap.
struct ShapeContact {
    btVector3 pointOnB;
    btVector3 normalOnB;
    btScalar distance;
};

// The contacts of one pair of primitives in one step: one, or two along a capsule lying on a face.
class ShapeContacts {
public:
    void Add(const btVector3& pointOnB, const btVector3& normalOnB, btScalar distance)
    {
        if (count_ < items_.size()) items_[count_++] = ShapeContact{pointOnB, normalOnB, distance};
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const ShapeContact& operator[](std::size_t i) const { return items_[i]; }
    const ShapeContact* begin() const { return items_.data(); }
    const ShapeContact* end() const { return items_.data() + count_; }

private:
    std::array<ShapeContact, 2> items_{};
    std::size_t count_ = 0;
};

// A capsule as every point within `radius` of the segment from `start` to `end`.
struct CapsuleSegment {
    btVector3 start, end;
    btScalar radius;
};

// Where a capsule shape stands under the given pose.
CapsuleSegment CapsuleAt(const btCapsuleShape& shape, const btTransform& pose);

// The exact contacts closer than `reach` of a capsule (A) with a box (B) whose edges and corners are
// rounded by `rounding` (Bullet's margin: the box is its core, of the given half extents, grown by
// that much all round). One at the nearest points, or where the capsule's core passes through the
// box's, along the least push that separates them; two, at the ends of what lies over a face or
// along an edge, when it lies there.
ShapeContacts CapsuleBoxContacts(const CapsuleSegment& capsule, const btVector3& coreHalfExtents, btScalar rounding,
                                 const btTransform& box, btScalar reach);

// The exact contacts closer than `reach` of two capsules: one at the nearest points of their cores,
// or two, at the ends of the stretch where they lie side by side.
ShapeContacts CapsuleCapsuleContacts(const CapsuleSegment& a, const CapsuleSegment& b, btScalar reach);

// The exact contact closer than `reach` of a sphere (A) with a box (B) rounded as above.
ShapeContacts SphereBoxContacts(const btVector3& centre, btScalar radius, const btVector3& coreHalfExtents,
                                btScalar rounding, const btTransform& box, btScalar reach);

// The exact contact closer than `reach` of a sphere (A) with a capsule (B).
ShapeContacts SphereCapsuleContacts(const btVector3& centre, btScalar radius, const CapsuleSegment& capsule,
                                    btScalar reach);

} // namespace engine
