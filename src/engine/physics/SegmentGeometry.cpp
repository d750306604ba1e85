/*
 * Finds where two segments come nearest by solving for their infinite lines, then pulling the
 * answer back onto the segments; the squared distance is measured between those points.
 */
#include "engine/physics/SegmentGeometry.h"

namespace engine {

std::pair<btScalar, btScalar> NearestSegmentParameters(const btVector3& p, const btVector3& u, const btVector3& q,
                                                       const btVector3& v)
{
    const btVector3 r = p - q;
    const btScalar a = u.length2(), e = v.length2(), f = v.dot(r);
    if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) return {0, 0};
    if (a <= SIMD_EPSILON) return {0, btClamped(f / e, btScalar(0), btScalar(1))};
    const btScalar c = u.dot(r);
    if (e <= SIMD_EPSILON) return {btClamped(-c / a, btScalar(0), btScalar(1)), 0};
    const btScalar b = u.dot(v), denominator = a * e - b * b;
    // Parallel segments have no single nearest pair, so s starts at 0 and t follows from it.
    btScalar s = denominator > 0 ? btClamped((b * f - c * e) / denominator, btScalar(0), btScalar(1)) : 0;
    btScalar t = (b * s + f) / e;
    // With t pinned to an end, s is solved again for that end: u=(2,0,0) from the origin against
    // v=(1,1,0) from (1,1,0) gives s=0, t=-1, then t=0, s=0.5.
    if (t < 0) {
        t = 0;
        s = btClamped(-c / a, btScalar(0), btScalar(1));
    } else if (t > 1) {
        t = 1;
        s = btClamped((b - c) / a, btScalar(0), btScalar(1));
    }
    return {s, t};
}

btScalar SegmentDistance2(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1)
{
    const auto [s, t] = NearestSegmentParameters(p0, p1 - p0, q0, q1 - q0);
    return (p0 + (p1 - p0) * s - (q0 + (q1 - q0) * t)).length2();
}

} // namespace engine
