#include "engine/physics/PrimitiveCasts.h"
#include "engine/physics/SegmentGeometry.h"

#include <btBulletCollisionCommon.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <random>

namespace engine {
namespace {

// The closed forms against Bullet's own casts and contacts, on random boxes, spheres and capsules
// and random paths near them. Bullet's answers carry its tolerances (about a millimetre) and its
// casts pass close calls either way, so each answer is held between the closed form's answers for
// the shape grown and shrunk by kSlack: what Bullet hits, the grown shape must hit no later; what
// it misses, the shrunk one must miss; where both hit, Bullet must not be later than the shrunk
// shape. Boxes get no collision margin here, which would round their edges in Bullet's casts.
constexpr btScalar kSlack = 0.01f;
constexpr int kCases = 3000;
// How much a shape is grown to tell glancing hits.
constexpr btScalar kGlancing = 0.05f;

struct Shape {
    std::unique_ptr<btCollisionShape> shape;
    btTransform pose;
    Primitive primitive() const { return *PrimitiveOf(*shape, pose); }
};

class Random {
public:
    btScalar Between(btScalar low, btScalar high) { return std::uniform_real_distribution<btScalar>(low, high)(engine_); }
    btVector3 Point(btScalar spread) { return btVector3(Between(-spread, spread), Between(-spread, spread), Between(-spread, spread)); }
    // The end of a path from `from` towards a point near the origin, stopping short of it or running past.
    btVector3 PathEnd(const btVector3& from)
    {
        const btVector3 toward = Point(1.0f);
        return from + (toward - from) * Between(0.3f, 2.0f);
    }
    btQuaternion Turn()
    {
        const btVector3 axis = btVector3(Between(-1, 1), Between(-1, 1), Between(-1, 1)) + btVector3(0, 0.01f, 0);
        return btQuaternion(axis.normalized(), Between(-SIMD_PI, SIMD_PI));
    }
    // Sphere, capsule (along any of the three axes) or box, at most two metres across, at the origin turned.
    Shape MakeShape()
    {
        Shape made;
        switch (std::uniform_int_distribution<int>(0, 4)(engine_)) {
        case 0: made.shape = std::make_unique<btSphereShape>(Between(0.1f, 1.0f)); break;
        case 1: made.shape = std::make_unique<btCapsuleShape>(Between(0.1f, 0.6f), Between(0.0f, 2.0f)); break;
        case 2: made.shape = std::make_unique<btCapsuleShapeX>(Between(0.1f, 0.6f), Between(0.0f, 2.0f)); break;
        default: {
            auto box = std::make_unique<btBoxShape>(btVector3(Between(0.05f, 1.0f), Between(0.05f, 1.0f), Between(0.05f, 1.0f)));
            box->setMargin(0);
            made.shape = std::move(box);
        }
        }
        made.pose = btTransform(Turn(), Point(0.3f));
        return made;
    }

private:
    std::mt19937 engine_{20261223};
};

// The primitive grown (positive) or shrunk by `amount`: round shapes change their radius, a box
// its half extents.
Primitive Resized(Primitive primitive, btScalar amount)
{
    primitive.radius += amount;
    primitive.halfExtents += btVector3(amount, amount, amount);
    return primitive;
}

struct Answer {
    bool hit = false;
    btScalar fraction = 0;
    btVector3 normal{0, 0, 0};
};

Answer From(const std::optional<CastHit>& hit)
{
    if (!hit) return {};
    return {true, hit->fraction, hit->normal};
}

// What Bullet's own sweep of `cast` from `from` to `to` answers against the shape.
Answer BulletSweep(const Shape& shape, const btConvexShape& cast, const btTransform& from, const btTransform& to)
{
    btCollisionObject object;
    object.setCollisionShape(shape.shape.get());
    object.setWorldTransform(shape.pose);
    btCollisionWorld::ClosestConvexResultCallback callback(from.getOrigin(), to.getOrigin());
    btCollisionWorld::objectQuerySingle(&cast, from, to, &object, shape.shape.get(), shape.pose, callback, 0);
    if (!callback.hasHit()) return {};
    return {true, callback.m_closestHitFraction, callback.m_hitNormalWorld};
}

// `bullet` between `grown` and `shrunk` (see above); `length` turns fractions into metres.
void ExpectBracketed(const Answer& bullet, const Answer& grown, const Answer& shrunk, btScalar length)
{
    constexpr btScalar kTolerance = 2e-3f;
    if (bullet.hit) {
        ASSERT_TRUE(grown.hit) << "Bullet hits what the grown shape misses";
        EXPECT_GE(bullet.fraction * length, grown.fraction * length - kTolerance);
        if (shrunk.hit) {
            EXPECT_LE(bullet.fraction * length, shrunk.fraction * length + kTolerance);
        }
    } else {
        EXPECT_FALSE(shrunk.hit) << "Bullet misses what the shrunk shape hits, at " << shrunk.fraction * length;
    }
}

// The reported normal is the surface's at the reported point: a step out along it leaves the shape
// by as much. Bullet's normals agree on round shapes, except at glancing hits, which the shape grown
// by a few centimetres is hit with another normal. (Near a box's edges Bullet's normals turn towards
// the edge's from centimetres away, so they are not compared there.)
void ExpectNormal(const Primitive& primitive, const std::optional<CastHit>& exact, const Answer& bullet,
                  const Answer& widelyGrown)
{
    if (!exact) return;
    constexpr btScalar kStep = 0.01f;
    const btVector3 out = exact->point + exact->normal * kStep;
    EXPECT_TRUE(Overlaps(primitive, out, out, kStep * 1.01f));
    EXPECT_FALSE(Overlaps(primitive, out, out, kStep * 0.99f));
    if (primitive.kind == Primitive::Kind::Box || !bullet.hit || !widelyGrown.hit ||
        widelyGrown.normal.dot(exact->normal) < 0.999f)
        return;
    EXPECT_GT(bullet.normal.dot(exact->normal), 0.95f);
}

TEST(PrimitiveCastsTest, RaysEnterWhereBulletsRaysDo)
{
    Random random;
    for (int i = 0; i < kCases; ++i) {
        SCOPED_TRACE(::testing::Message() << "case " << i);
        const Shape shape = random.MakeShape();
        const Primitive primitive = shape.primitive();
        const btVector3 from = random.Point(4.0f);
        const btVector3 to = random.PathEnd(from);
        if (Overlaps(primitive, from, from, kSlack)) continue; // Bullet's rays from inside answer nothing useful

        btCollisionObject object;
        object.setCollisionShape(shape.shape.get());
        object.setWorldTransform(shape.pose);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), &object, shape.shape.get(),
                                        shape.pose, callback);
        Answer bullet;
        if (callback.hasHit() && callback.m_closestHitFraction > 0 && callback.m_hitNormalWorld.dot(to - from) < 0)
            bullet = {true, callback.m_closestHitFraction, callback.m_hitNormalWorld};

        const std::optional<CastHit> hit = CastRay(primitive, from, to);
        const Answer grown = From(CastSphere(primitive, from, to, kSlack));
        const Answer shrunk = From(CastRay(Resized(primitive, -kSlack), from, to));
        ExpectBracketed(bullet, grown, shrunk, (to - from).length());
        ExpectNormal(primitive, hit, bullet, From(CastSphere(primitive, from, to, kGlancing)));
        if (hit) {
            EXPECT_LT(hit->normal.dot(to - from), 0) << "a ray is reported where it enters";
            EXPECT_NEAR(hit->normal.length(), 1, 1e-4f);
        }
    }
}

TEST(PrimitiveCastsTest, SphereCastsMeetShapesWhereBulletsSweepsDo)
{
    Random random;
    for (int i = 0; i < kCases; ++i) {
        SCOPED_TRACE(::testing::Message() << "case " << i);
        const Shape shape = random.MakeShape();
        const Primitive primitive = shape.primitive();
        const btScalar radius = random.Between(0.05f, 1.0f);
        const btVector3 from = random.Point(5.0f);
        const btVector3 to = random.PathEnd(from);
        if (Overlaps(primitive, from, from, radius + kSlack)) continue; // start overlaps are the overlap test's

        btSphereShape sphere(radius);
        const Answer bullet = BulletSweep(shape, sphere, btTransform(btQuaternion::getIdentity(), from),
                                          btTransform(btQuaternion::getIdentity(), to));

        const std::optional<CastHit> hit = CastSphere(primitive, from, to, radius);
        const Answer grown = From(CastSphere(primitive, from, to, radius + kSlack));
        const Answer shrunk = From(CastSphere(primitive, from, to, radius - kSlack));
        ExpectBracketed(bullet, grown, shrunk, (to - from).length());
        ExpectNormal(primitive, hit, bullet, From(CastSphere(primitive, from, to, radius + kGlancing)));
        if (hit) {
            // The point is on the shape's surface, where the sphere touches it along the normal.
            EXPECT_TRUE(Overlaps(primitive, hit->point, hit->point, 1e-3f));
            EXPECT_FALSE(Overlaps(Resized(primitive, -2e-3f), hit->point, hit->point, 0));
            const btVector3 centre = from + (to - from) * hit->fraction;
            EXPECT_NEAR((centre - hit->point).dot(hit->normal), radius, 1e-3f);
        }
    }
}

TEST(PrimitiveCastsTest, CapsuleCastsMeetShapesWhereBulletsSweepsDo)
{
    Random random;
    for (int i = 0; i < kCases; ++i) {
        SCOPED_TRACE(::testing::Message() << "case " << i);
        const Shape shape = random.MakeShape();
        const Primitive primitive = shape.primitive();
        const btScalar radius = random.Between(0.05f, 0.6f);
        const btVector3 centre = random.Point(5.0f);
        const btVector3 halfAxis = random.Point(1.0f);
        const btVector3 end1 = centre - halfAxis, end2 = centre + halfAxis;
        const btVector3 motion = (random.Point(1.0f) - centre) * random.Between(0.3f, 2.0f);
        if (Overlaps(primitive, end1, end2, radius + kSlack)) continue;

        // Bullet's capsule stands along its own Y.
        btCapsuleShape capsule(radius, 2 * halfAxis.length());
        const btQuaternion turn = shortestArcQuat(btVector3(0, 1, 0), halfAxis.normalized());
        const Answer bullet = BulletSweep(shape, capsule, btTransform(turn, centre), btTransform(turn, centre + motion));

        const std::optional<CastHit> hit = CastCapsule(primitive, end1, end2, radius, motion);
        const Answer grown = From(CastCapsule(primitive, end1, end2, radius + kSlack, motion));
        const Answer shrunk = From(CastCapsule(primitive, end1, end2, radius - kSlack, motion));
        ExpectBracketed(bullet, grown, shrunk, motion.length());
        ExpectNormal(primitive, hit, bullet, From(CastCapsule(primitive, end1, end2, radius + kGlancing, motion)));
        if (hit) {
            // The point is on the shape's surface, where the moved capsule's surface touches it.
            EXPECT_TRUE(Overlaps(primitive, hit->point, hit->point, 1e-3f));
            EXPECT_FALSE(Overlaps(Resized(primitive, -2e-3f), hit->point, hit->point, 0));
            const btVector3 moved = motion * hit->fraction;
            EXPECT_NEAR(std::sqrt(SegmentDistance2(end1 + moved, end2 + moved, hit->point, hit->point)), radius, 1e-3f);
        }
    }
}

// Queries rule primitives out by their bounding sphere before the exact casts: that look must pass
// everything a cast hits, on the path up to the hit, and still rule out what passes beside.
TEST(PrimitiveCastsTest, PathsNearEveryPrimitiveTheirCastsHit)
{
    Random random;
    int hits = 0;
    for (int i = 0; i < kCases; ++i) {
        SCOPED_TRACE(::testing::Message() << "case " << i);
        const Shape shape = random.MakeShape();
        const Primitive primitive = shape.primitive();
        const btScalar radius = random.Between(0.05f, 1.0f);
        const btVector3 from = random.Point(5.0f);
        const btVector3 to = random.PathEnd(from);
        const btVector3 halfAxis = random.Point(0.5f);
        const auto expectNear = [&](const std::optional<CastHit>& hit, btScalar reach) {
            if (!hit) return;
            ++hits;
            EXPECT_TRUE(PathNears(primitive, from, from + (to - from) * hit->fraction, reach));
        };
        expectNear(CastRay(primitive, from, to), 0);
        expectNear(CastSphere(primitive, from, to, radius), radius);
        // A capsule's path is its centre's; its ends reach as far again as half its axis.
        expectNear(CastCapsule(primitive, from - halfAxis, from + halfAxis, radius, to - from),
                   radius + halfAxis.length());
    }
    EXPECT_GT(hits, kCases / 4) << "the cases hardly hit anything";

    // A unit sphere and a path passing 1.5 m from its centre.
    const btSphereShape sphere(1.0f);
    const Primitive unit = *PrimitiveOf(sphere, btTransform::getIdentity());
    const btVector3 from(-5, 1.5f, 0), to(5, 1.5f, 0);
    EXPECT_FALSE(PathNears(unit, from, to, 0.4f));
    EXPECT_TRUE(PathNears(unit, from, to, 0.6f));
    EXPECT_FALSE(PathNears(unit, from, btVector3(-1.5f, 1.5f, 0), 0.6f)) << "the path stops short";
}

TEST(PrimitiveCastsTest, SpheresAndCapsulesOverlapWhatBulletsContactsTouch)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    struct Touches : btCollisionWorld::ContactResultCallback {
        bool touched = false;
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override
        {
            touched = touched || point.getDistance() <= 0;
            return 0;
        }
    };
    Random random;
    for (int i = 0; i < kCases; ++i) {
        SCOPED_TRACE(::testing::Message() << "case " << i);
        const Shape shape = random.MakeShape();
        const Primitive primitive = shape.primitive();
        const btScalar radius = random.Between(0.05f, 1.0f);
        const btVector3 centre = random.Point(2.0f);
        const btVector3 halfAxis = i % 2 == 0 ? btVector3(0, 0, 0) : random.Point(1.0f);
        const btVector3 end1 = centre - halfAxis, end2 = centre + halfAxis;

        btCollisionObject object;
        object.setCollisionShape(shape.shape.get());
        object.setWorldTransform(shape.pose);
        btSphereShape sphere(radius);
        btCapsuleShape capsule(radius, 2 * halfAxis.length());
        btCollisionObject query;
        query.setCollisionShape(i % 2 == 0 ? static_cast<btCollisionShape*>(&sphere) : &capsule);
        query.setWorldTransform(btTransform(
            i % 2 == 0 ? btQuaternion::getIdentity() : shortestArcQuat(btVector3(0, 1, 0), halfAxis.normalized()), centre));
        Touches touches;
        world.contactPairTest(&query, &object, touches);

        if (touches.touched) {
            EXPECT_TRUE(Overlaps(primitive, end1, end2, radius + kSlack)) << "Bullet touches";
        } else {
            EXPECT_FALSE(Overlaps(primitive, end1, end2, radius - kSlack)) << "Bullet does not touch";
        }
    }
}

} // namespace
} // namespace engine
