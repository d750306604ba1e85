#pragma once

#include <LinearMath/btVector3.h>

#include <utility>

namespace engine {

// The parameters s and t, each within [0, 1], of the nearest points of the segments p + s * u and
// q + t * v.
std::pair<btScalar, btScalar> NearestSegmentParameters(const btVector3& p, const btVector3& u, const btVector3& q,
                                                       const btVector3& v);

// The squared distance between the segments p0-p1 and q0-q1.
btScalar SegmentDistance2(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1);

} // namespace engine
