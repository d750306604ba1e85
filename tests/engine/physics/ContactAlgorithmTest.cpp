/*
 * Checks the contact functions for capsules, spheres and boxes in two ways. The table tests put
 * two shapes in a named pose, ask our function for its contacts and Bullet's GJK for its single
 * one, and hand both to one comparing helper. There the shape passed first is A, normals point
 * from B towards A, and a negative distance means overlap. The fixture tests build whole scenes
 * instead, run them for a number of frames, and look at where bodies come to rest or at what
 * overlap queries answer.
 */
#include "PhysicsScene.h"

#include "engine/physics/ShapeContacts.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
namespace {

using testing::AddBody;
using testing::MakeBox;
using testing::MakeSphere;

// The axis is normalized here, so a table row may give one like {1, 1, 0}. It must not be zero.
// With the defaults the angle is 0 and the pose is a plain shift.
btTransform Pose(const btVector3& position, const btVector3& axis = btVector3(0, 0, 1), btScalar degrees = 0)
{
    return btTransform(btQuaternion(axis.normalized(), btRadians(degrees)), position);
}

// Bullet's general answer for two convex shapes: GJK, and EPA once they overlap.
ShapeContact Gjk(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB)
{
    btVoronoiSimplexSolver simplex;
    // EPA takes over where plain GJK has no separating direction left, as in the rows whose
    // capsule core reaches into the box.
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector detector(&a, &b, &simplex, &epa);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = poseA;
    input.m_transformB = poseB;
    btPointCollector result;
    detector.getClosestPoints(input, result, nullptr);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a contact.
    EXPECT_TRUE(result.m_hasResult);
    return ShapeContact{result.m_pointInWorld, result.m_normalOnBInWorld, result.m_distance};
}

// Our contacts against GJK's one: the same distance and normal from the deepest of ours, and GJK's
// point on B among ours (on the line between two, which lie along a face at the same depth).
void ExpectLikeGjk(const ShapeContacts& ours, const ShapeContact& gjk)
{
    // Guards ours[0] below. A failed ASSERT leaves only this helper, so the calling test goes on
    // to its next pose.
    ASSERT_FALSE(ours.empty());
    const ShapeContact* deepest = &ours[0];
    // The strict comparison keeps the first contact when two are equally deep.
    for (const ShapeContact& contact : ours)
        if (contact.distance < deepest->distance) deepest = &contact;
    EXPECT_NEAR(deepest->distance, gjk.distance, 2e-3f);
    // For unit normals a dot product above 0.999 allows an angle of about 2.5 degrees between
    // them.
    EXPECT_GT(deepest->normalOnB.dot(gjk.normalOnB), 0.999f)
        << "normal (" << deepest->normalOnB.x() << ", " << deepest->normalOnB.y() << ", " << deepest->normalOnB.z() << ")";
    // With a single contact this is simply the distance between the two points on B.
    btScalar offLine = (gjk.pointOnB - ours[0].pointOnB).length();
    // GJK may return any point of a face contact's line, so its point is projected onto the
    // segment between our two and clamped to the ends. If it lies 0.4 of the way along, t is 0.4
    // and only the sideways offset counts. The division by length2 needs the two points to be
    // distinct.
    if (ours.size() == 2) {
        const btVector3 along = ours[1].pointOnB - ours[0].pointOnB;
        const btScalar t = btClamped((gjk.pointOnB - ours[0].pointOnB).dot(along) / along.length2(), btScalar(0), btScalar(1));
        offLine = (gjk.pointOnB - (ours[0].pointOnB + along * t)).length();
    }
    EXPECT_LT(offLine, 5e-3f);
    // Walking from the point on B along the normal by the distance gives the point on A. With
    // GJK's point at y = 0.5, an upward normal and a gap of 0.005, A's point must be near y =
    // 0.505. The tolerance is wider than for the deepest contact, since a second one may lie a
    // little higher.
    for (const ShapeContact& contact : ours)
        EXPECT_NEAR((contact.pointOnB + contact.normalOnB * contact.distance - gjk.pointOnB).dot(gjk.normalOnB),
                    gjk.distance, 0.02f)
            << "each contact's point on A lies on A's side of the contact plane";
}

// One row of the table: the two world poses and how many contacts our function must return, 2
// where the capsule's side lies along a face or an edge and 1 where it touches at a single place.
struct CapsuleBoxCase {
    std::string name;
    btTransform capsule;
    btTransform box;
    std::size_t contacts;
};

TEST(ContactAlgorithmTest, CapsuleBoxContactsAgreeWithGjkOnATableOfPoses)
{
    // A limb-sized capsule along its Y axis against a crate with Bullet's rounding of its edges.
    btCapsuleShape capsule(0.3f, 1.0f);
    // These are half extents, so the top face is at y = 0.5. The capsule's 1.0 is the length
    // between its cap centres, which puts its tips 0.8 from its middle.
    btBoxShape box(btVector3(2.0f, 0.5f, 1.5f));
    // The rows at edges and corners mean little unless the box really is rounded, so the margin is
    // checked first.
    ASSERT_GT(box.getMargin(), 0.01f);
    const btTransform crate = Pose(btVector3(0, 0, 0));
    // Turned about two axes and moved off the origin, so that mixing up world and box space cannot
    // go unnoticed.
    const btTransform turned = btTransform(btQuaternion(btVector3(0, 1, 0), 0.5f) * btQuaternion(btVector3(1, 0, 0), 0.2f),
                                           btVector3(1, 2, -3));
    // The heights set the depth. Standing at y = 1.305 the lower tip is at 1.305 - 0.8 = 0.505, a
    // gap of 0.005; at 1.28 it is at 0.48, an overlap of 0.02. Lying at 0.79 the side is at 0.79 -
    // 0.3 = 0.49. In the rows named "core" the segment between the cap centres itself enters the
    // box, so the nearest point of the box no longer gives a direction to push.
    const std::vector<CapsuleBoxCase> cases{
        {"standing just above the top", Pose({0.5f, 1.305f, 0.2f}), crate, 1},
        {"standing sunk into the top", Pose({0.5f, 1.28f, 0.2f}), crate, 1},
        {"lying across the top", Pose({0, 0.79f, 0}, {0, 0, 1}, 90), crate, 2},
        {"lying over the top's edge", Pose({1.9f, 0.795f, 0}, {0, 0, 1}, 90), crate, 2},
        {"leaning on the top", Pose({0, 1.04f, 0}, {1, 0, 0}, 60), crate, 1},
        {"against a side", Pose({2.29f, 0, 0.3f}, {1, 0, 0}, 90), crate, 2},
        {"along a top edge", Pose({2.15f, 0.65f, 0}, {1, 0, 0}, 90), crate, 2},
        {"across a top edge", Pose({2.25f, 0.75f, 0}, {0, 0, 1}, 45), crate, 1},
        {"by a corner", Pose({2.1f, 1.2f, 1.6f}, {1, 1, 0}, 40), crate, 1},
        {"core sunk into the top", Pose({0.3f, 0.9f, 0}, {1, 0, 0}, 10), crate, 1},
        {"core lying inside near the top", Pose({0, 0.45f, 0}, {0, 0, 1}, 90), crate, 2},
        {"core across a top edge", Pose({1.95f, 0.45f, 0}, {0, 0, 1}, 45), crate, 1},
        {"resting on a turned crate", btTransform(turned.getBasis(), turned * btVector3(0.4f, 0.79f, 0.1f)) *
                                          Pose({0, 0, 0}, {0, 0, 1}, 90), turned, 2},
    };
    for (const CapsuleBoxCase& pose : cases) {
        SCOPED_TRACE(pose.name);
        // The box is passed as its inner half extents plus the margin around them, the same
        // rounded shape that GJK measures. The last argument is the reach, beyond which a contact
        // is dropped.
        const ShapeContacts ours = CapsuleBoxContacts(CapsuleAt(capsule, pose.capsule), box.getHalfExtentsWithoutMargin(),
                                                      box.getMargin(), pose.box, 0.1f);
        // The count is checked apart from the geometry, since the helper below would also accept
        // one contact where two are wanted.
        EXPECT_EQ(ours.size(), pose.contacts);
        ExpectLikeGjk(ours, Gjk(capsule, pose.capsule, box, pose.box));
    }
    // Farther than the reach there is nothing to keep.
    EXPECT_TRUE(CapsuleBoxContacts(CapsuleAt(capsule, Pose({0, 1.9f, 0})), box.getHalfExtentsWithoutMargin(), box.getMargin(),
                                   crate, 0.05f)
                    .empty());
}

TEST(ContactAlgorithmTest, CapsuleCapsuleContactsAgreeWithGjkOnATableOfPoses)
{
    // Two different radii, so that swapping the capsules shifts the points. Touching means the
    // cores are 0.07 + 0.09 = 0.16 apart.
    btCapsuleShape arm(0.07f, 0.5f), leg(0.09f, 0.7f);
    // The leg lies along X with its core from x = -0.35 to 0.35.
    const btTransform lying = Pose({0, 0.09f, 0}, {0, 0, 1}, 90);
    // "Lying across" has cores 0.24 - 0.09 = 0.15 apart, so the distance is -0.01. In "alongside
    // past an end" the arm's core runs from x = 0.25 to 0.75 and shares only 0.25 to 0.35 with the
    // leg's, which is still enough for two contacts. End to end the cores share no stretch, and
    // one contact is left.
    const std::vector<std::tuple<std::string, btTransform, std::size_t>> arms{
        {"lying across", Pose({0.1f, 0.24f, 0.05f}, {1, 0, 0}, 90), 1},
        {"sunk across", Pose({0.1f, 0.2f, 0.05f}, {1, 0, 0}, 90), 1},
        {"lying alongside, on top", Pose({0.2f, 0.245f, 0}, {0, 0, 1}, 90), 2},
        {"alongside past an end", Pose({0.5f, 0.09f, 0.15f}, {0, 0, 1}, 90), 2},
        {"end to end", Pose({0.72f, 0.09f, 0}, {0, 0, 1}, 90), 1},
        {"leaning on an end", Pose({-0.5f, 0.3f, 0.1f}, {1, 0, 1}, 30), 1},
    };
    for (const auto& [name, pose, count] : arms) {
        SCOPED_TRACE(name);
        const ShapeContacts ours = CapsuleCapsuleContacts(CapsuleAt(arm, pose), CapsuleAt(leg, lying), 0.1f);
        EXPECT_EQ(ours.size(), count);
        ExpectLikeGjk(ours, Gjk(arm, pose, leg, lying));
    }
    // Crossing cores: pushed apart square to both.
    const ShapeContacts crossing = CapsuleCapsuleContacts(CapsuleAt(arm, Pose({0, 0.09f, 0}, {1, 0, 0}, 90)), CapsuleAt(leg, lying), 0.1f);
    ASSERT_EQ(crossing.size(), 1u);
    // The cores meet, so the overlap is the full sum of the radii, 0.07 + 0.09.
    EXPECT_NEAR(crossing[0].distance, -0.16f, 1e-5f);
    // One core runs along Z and the other along X, which leaves only Y square to both. Either sign
    // is right, hence the absolute value.
    EXPECT_NEAR(std::abs(crossing[0].normalOnB.y()), 1.0f, 1e-5f);
}

TEST(ContactAlgorithmTest, SphereBoxContactsAgreeWithGjkOnATableOfPoses)
{
    btSphereShape head(0.15f);
    btBoxShape box(btVector3(0.5f, 0.25f, 1.0f));
    const btTransform crate(btQuaternion(btVector3(0, 1, 0), 0.4f), btVector3(0, 0.25f, 2));
    // Centres in the crate's own space, where the top is at y = 0.25. At y = 0.42 the gap is 0.42
    // - 0.25 - 0.15 = 0.02. In the last row the centre is 0.05 inside the side at x = 0.5, so the
    // distance is -(0.05 + 0.15) = -0.2.
    const std::vector<std::pair<std::string, btVector3>> centres{
        {"above the top", btVector3(0.1f, 0.42f, 0.3f)},
        {"sunk into the top", btVector3(0.1f, 0.36f, -0.3f)},
        {"off an edge", btVector3(0.6f, 0.33f, 0)},
        {"at a corner", btVector3(0.58f, 0.32f, 1.07f)},
        {"centre inside, near a side", btVector3(0.45f, 0, 0.2f)},
    };
    for (const auto& [name, local] : centres) {
        SCOPED_TRACE(name);
        const btVector3 centre = crate * local;
        const ShapeContacts ours = SphereBoxContacts(centre, head.getRadius(), box.getHalfExtentsWithoutMargin(),
                                                     box.getMargin(), crate, 0.1f);
        EXPECT_EQ(ours.size(), 1u);
        ExpectLikeGjk(ours, Gjk(head, Pose(centre), box, crate));
    }
}

TEST(ContactAlgorithmTest, SphereCapsuleContactsAgreeWithGjkOnATableOfPoses)
{
    btCapsuleShape capsule(0.25f, 1.2f);
    btSphereShape sphere(0.15f);
    const btTransform limb = Pose({1, 0.5f, 0}, {0, 0, 1}, 70);
    // Given in the limb's space and turned into world space here. The core ends at y = 0.6 and
    // -0.6 and the radii add up to 0.4, so a centre 0.41 beside the middle leaves a gap of 0.01.
    const std::vector<std::pair<std::string, btVector3>> centres{
        {"beside the middle", limb * btVector3(0.41f, 0, 0)},
        {"sunk into the middle", limb * btVector3(0, 0.1f, 0.3f)},
        {"off an end", limb * btVector3(0.1f, 1.0f, 0.1f)},
        {"sunk into an end", limb * btVector3(0, -0.8f, 0.1f)},
    };
    for (const auto& [name, centre] : centres) {
        SCOPED_TRACE(name);
        const ShapeContacts ours = SphereCapsuleContacts(centre, sphere.getRadius(), CapsuleAt(capsule, limb), 0.1f);
        EXPECT_EQ(ours.size(), 1u);
        ExpectLikeGjk(ours, Gjk(sphere, Pose(centre), capsule, limb));
    }
    // On the core itself any normal square to it will do.
    const ShapeContacts centred = SphereCapsuleContacts(limb.getOrigin(), 0.15f, CapsuleAt(capsule, limb), 0.1f);
    ASSERT_EQ(centred.size(), 1u);
    // With the centre on the core the depth is both radii together, 0.25 + 0.15.
    EXPECT_NEAR(centred[0].distance, -0.4f, 1e-5f);
    EXPECT_NEAR(centred[0].normalOnB.dot(limb.getBasis().getColumn(1)), 0.0f, 1e-5f);
}

// Runs the contacts inside the engine, where only the outcome of many steps can be checked: rest
// heights, sleep, spin and query answers.
class ContactBodiesTest : public ::testing::Test {
protected:
    // The step equals the frame time used in Steps, so a frame count can be read as time: 300
    // frames are 6 seconds.
    void SetUp() override { testing::UseStep(0.02f); }
    void Steps(int steps) { runtime.RunFrames(steps, 0.02f); }

    // A capsule of the given radius and length along X, as a fallen limb.
    static Rigidbody* Limb(const glm::vec3& position, float radius, float height, const glm::quat& rotation = glm::quat(1, 0, 0, 0))
    {
        GameObject* limb = GameObject::Create("Limb");
        limb->transform().SetPositionAndRotation(position, rotation);
        auto* capsule = limb->AddComponent<CapsuleCollider>();
        capsule->SetRadius(radius);
        // The height includes both caps, as the pillar in the overlap test shows. A limb of height
        // 0.8 and radius 0.1 has a straight part of 0.6.
        capsule->SetHeight(height);
        capsule->SetDirection(0);
        Rigidbody* body = AddBody(*capsule);
        body->SetMass(5.0f);
        return body;
    }

    Runtime runtime;
};

TEST_F(ContactBodiesTest, CapsulesDroppedOnBoxesLieFlatAtTheirRadiusAndSleep)
{
    MakeBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    // Turned about the capsule's own axis, tilted to land on one end first, and across a crate.
    Rigidbody* flat = Limb({0, 0.5f, 0}, 0.1f, 0.8f, glm::angleAxis(0.7f, glm::vec3(1, 0, 0)));
    Rigidbody* tilted = Limb({3, 0.8f, 0}, 0.1f, 0.8f, glm::angleAxis(0.5f, glm::vec3(0, 0, 1)));
    MakeBox("Crate", {6, 0.25f, 0}, {1, 0.5f, 1});
    Rigidbody* onCrate = Limb({6, 1.0f, 0}, 0.1f, 0.8f, glm::angleAxis(0.6f, glm::vec3(0, 1, 0)));
    Steps(300);
    for (const auto& [body, top] : {std::pair(flat, 0.0f), std::pair(tilted, 0.0f), std::pair(onCrate, 0.5f)}) {
        // The x position tells the three bodies apart in a failure message: about 0, 3 and 6.
        SCOPED_TRACE(body->transform().position().x);
        EXPECT_TRUE(body->IsSleeping());
        // The limb on the crate must rest at 0.5 + 0.1 = 0.6, the other two at 0.1. A contact
        // margin left in the result would show as a limb hovering or sunk.
        EXPECT_NEAR(body->transform().position().y, top + 0.1f, 0.01f);
        // Lying flat: the capsule's axis level.
        EXPECT_NEAR((body->transform().rotation() * glm::vec3(1, 0, 0)).y, 0.0f, 0.01f);
    }
    EXPECT_NEAR(onCrate->transform().position().x, 6.0f, 0.3f);
}

TEST_F(ContactBodiesTest, ACapsuleSlidesDownAPlankWithoutSinkingOrRolling)
{
    // A 20 degree slope of ice; the capsule lies across the fall line, so it would roll if friction
    // caught it and it slides as a whole instead.
    BoxCollider* plank = MakeBox("Plank", {0, 0, 0}, {10, 0.2f, 3});
    plank->transform().SetRotation(glm::angleAxis(glm::radians(-20.0f), glm::vec3(0, 0, 1)));
    PhysicMaterial ice;
    ice.dynamicFriction = ice.staticFriction = 0.0f;
    // Minimum takes the smaller friction of the two materials, so the plank's zero counts whatever
    // the limb brings.
    ice.frictionCombine = PhysicMaterialCombine::Minimum;
    plank->SetMaterial(ice);
    const glm::quat onSlope = plank->transform().rotation();
    // The quarter turn about Y lays the limb's axis across the plank. Its start height of 0.2 is
    // half the plank's thickness plus the radius, so it begins just touching.
    Rigidbody* limb = Limb(onSlope * glm::vec3(-3, 0.2f, 0), 0.1f, 0.8f, onSlope * glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    Steps(40);
    // Undoing the rotation is enough to reach the plank's space, because the plank is centred on
    // the origin.
    const glm::vec3 local = glm::inverse(onSlope) * glm::vec3(limb->transform().position());
    // Down the slope (+x along the plank), at its radius above the plank's top face.
    EXPECT_GT(local.x, -2.5f);
    EXPECT_NEAR(local.y, 0.1f + 0.1f, 0.01f);
    // Under Earth's gravity the limb moves at about 2.7 m/s by now. Rolling at that speed on a
    // radius of 0.1 would be some 27 rad/s, far above this limit.
    EXPECT_LT(glm::length(glm::vec3(limb->angularVelocity())), 0.2f);
}

TEST_F(ContactBodiesTest, StacksOnCapsulesSettle)
{
    MakeBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    // Two logs side by side with a ball in the groove between them, and two more with a lid on top.
    const glm::quat alongZ = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0));
    Rigidbody* left = Limb({-0.19f, 0.1f, 0}, 0.1f, 1.0f, alongZ);
    Rigidbody* right = Limb({0.19f, 0.1f, 0}, 0.1f, 1.0f, alongZ);
    Rigidbody* ball = AddBody(*MakeSphere("Ball", {0, 0.4f, 0}, 0.15f));
    Rigidbody* front = Limb({4, 0.1f, 0.3f}, 0.1f, 1.2f);
    Rigidbody* back = Limb({4, 0.1f, -0.3f}, 0.1f, 1.2f);
    Rigidbody* lid = AddBody(*MakeBox("Lid", {4, 0.3f, 0}, {0.8f, 0.1f, 0.9f}));
    Steps(400);
    for (const Rigidbody* body : {left, right, ball, front, back, lid}) {
        SCOPED_TRACE(body->gameObject().name());
        EXPECT_TRUE(body->IsSleeping());
    }
    // The ball sits in the groove, touching both logs.
    const glm::vec3 leftAt = left->transform().position(), rightAt = right->transform().position();
    // Measured after settling, because the ball's weight may push the logs apart.
    const float halfSpread = glm::distance(leftAt, rightAt) * 0.5f;
    // Seen from the end, a log's centre, the ball's centre and the middle of the groove form a
    // right triangle with the summed radii 0.25 as its long side. At the starting spread of 0.19
    // the ball would be at 0.1 + sqrt(0.0625 - 0.0361), about 0.26.
    EXPECT_NEAR(ball->transform().position().y, 0.1f + std::sqrt(0.25f * 0.25f - halfSpread * halfSpread), 0.01f);
    EXPECT_NEAR(ball->transform().position().x, (leftAt.x + rightAt.x) * 0.5f, 0.01f);
    // The lid lies level on the logs' tops.
    EXPECT_NEAR(lid->transform().position().y, 0.2f + 0.05f, 0.01f);
    EXPECT_NEAR((lid->transform().rotation() * glm::vec3(0, 1, 0)).y, 1.0f, 1e-3f);
}

TEST_F(ContactBodiesTest, OverlapQueriesTakeTheExactTestsOfCapsulesAndBoxes)
{
    MakeBox("Crate", {0, 0, 0}, glm::vec3(2.0f));
    GameObject* pillar = GameObject::Create("Pillar");
    pillar->transform().SetPosition({5, 0, 0});
    auto* capsule = pillar->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(2.0f);
    Steps(1);
    // Just into and just off the crate's top and side and the pillar's side and cap.
    EXPECT_TRUE(Physics::CheckCapsule({-0.5f, 1.097f, 0.2f}, {0.5f, 1.097f, 0.2f}, 0.1f));
    // The crate's top is at y = 1, so a radius of 0.1 at height 1.097 reaches 3 mm in and at 1.103
    // stays 3 mm clear. A query that counted a contact margin or reach as touching would fail the
    // second.
    EXPECT_FALSE(Physics::CheckCapsule({-0.5f, 1.103f, 0.2f}, {0.5f, 1.103f, 0.2f}, 0.1f));
    EXPECT_TRUE(Physics::CheckSphere({1.097f, 0.3f, -0.2f}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({1.103f, 0.3f, -0.2f}, 0.1f));
    // The pillar's side is at x = 5.3 and its cap ends at y = 1, which gives the same 3 mm either
    // way.
    EXPECT_TRUE(Physics::CheckSphere({5.397f, 0.4f, 0}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({5.403f, 0.4f, 0}, 0.1f));
    EXPECT_TRUE(Physics::CheckCapsule({5.0f, 1.097f, 0.0f}, {5.0f, 2.0f, 0.0f}, 0.1f));
    EXPECT_FALSE(Physics::CheckCapsule({5.0f, 1.103f, 0.0f}, {5.0f, 2.0f, 0.0f}, 0.1f));
}

} // namespace
} // namespace engine
