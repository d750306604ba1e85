/*
 * Checks rotations, vector helpers, the transform hierarchy and random numbers through the
 * engine's public calls. The rotation and vector tests are plain calculations. The transform tests
 * first build a Runtime, create objects under it, then read world values, change something above
 * them and read again, so that both the composed result and its refresh are covered. Computed
 * vectors are compared per component within a tolerance, while counts, indexes and special results
 * such as identity are compared exactly.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <set>

namespace engine {
namespace {

// The tolerance is absolute and applies to each component on its own. The default suits values up
// to tens of units; angles in degrees that went through a quaternion are given a wider 1e-2.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A positive quarter turn about Y takes forward to right, about X it takes forward to down, and
// about Z it takes right to up. Each line turns about a single axis, so a flipped sign shows which
// axis is wrong.
TEST(QuaternionTest, EulerAnglesFollowTheLeftHandedConvention)
{
    ExpectNear(Quaternion::Euler(0, 90, 0) * glm::vec3(Vector3::forward), Vector3::right);
    ExpectNear(Quaternion::Euler(90, 0, 0) * glm::vec3(Vector3::forward), Vector3::down);
    ExpectNear(Quaternion::Euler(0, 0, 90) * glm::vec3(Vector3::right), Vector3::up);
}

TEST(QuaternionTest, EulerAnglesRoundTrip)
{
    // Each X angle lies within 90 degrees of level (350 is ten degrees below zero), because a
    // rotation pitched further can also be written as another triple and would not come back as
    // given. Expecting 350 rather than -10 also fixes the result to the range from 0 to 360.
    const glm::vec3 cases[] = {{10, 20, 30}, {350, 45, 5}, {0, 270, 0}, {80, 190, 300}, {0, 0, 0}};
    for (const glm::vec3& angles : cases) {
        SCOPED_TRACE(testing::Message() << angles.x << "," << angles.y << "," << angles.z);
        ExpectNear(Quaternion::Euler(angles).eulerAngles(), angles, 1e-2f);
    }
}

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUp)
{
    const glm::vec3 direction = glm::normalize(glm::vec3(1, 0.5f, -2));
    const Quaternion look = Quaternion::LookRotation(direction);
    ExpectNear(look * glm::vec3(Vector3::forward), direction);
    // The forward check alone leaves the roll open, and an upside-down result would pass it. A
    // positive Y on the turned up vector rules that out.
    EXPECT_GT((look * glm::vec3(Vector3::up)).y, 0.0f);
    // A zero vector has no direction to look along, so the expected result is exactly the identity
    // rather than a quaternion full of NaN.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
    // Looking straight up is parallel to the up vector that normally settles the roll. Only the
    // forward direction is checked here, since the roll has no natural value.
    ExpectNear(Quaternion::LookRotation(Vector3::up) * glm::vec3(Vector3::forward), Vector3::up);
}

TEST(VectorTest, AnglesAndHelpers)
{
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::right), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-4f);
    // The sign comes from the axis: seen around up, forward to right counts as positive, the same
    // sense as a positive yaw, and forward to left as negative.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f, 1e-4f);
    // A zero vector would mean dividing by a length of zero. The angle and the normalized vector
    // are expected to be plain zeros instead.
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::right), 0.0f);
    EXPECT_EQ(Vector3(0, 0, 0).normalized(), Vector3::zero);
    ExpectNear(Vector3::MoveTowards(Vector3::zero, {10, 0, 0}, 3), {3, 0, 0});
    // The target is 1 away and the step may be 3, so the result stops at the target and does not
    // run on to 3.
    ExpectNear(Vector3::MoveTowards(Vector3::zero, {1, 0, 0}, 3), {1, 0, 0});
    // Angles take the short way across 360: from 350 to 10 is +20, not -340. A step of 5 along
    // that way gives 355.
    EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20.0f, 1e-4f);
    EXPECT_NEAR(Mathf::DeltaAngle(10, 350), -20.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
}

TEST(VectorTest, SmoothDampConvergesWithoutOvershoot)
{
    // The same velocity variable goes into each call, so the damping carries its speed from step
    // to step. 200 steps of 1/60 s are about 3.3 s, or eleven smoothing times of 0.3 s, which
    // leaves ample time to settle.
    float velocity = 0.0f;
    float value = 0.0f;
    for (int i = 0; i < 200; ++i) {
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f);
    }
    EXPECT_NEAR(value, 10.0f, 1e-2f);
}

TEST(TransformTest, WorldValuesComposeThroughTheHierarchy)
{
    Runtime runtime;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->transform());
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetLocalPosition({0, 0, 1});

    // Scale comes first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), the yaw
    // turns it to (2, 0, 0), and the parent's position makes it (12, 0, 0).
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().forward(), Vector3::right);
    ExpectNear(parent->transform().InverseTransformPoint(child->transform().position()), {0, 0, 1});

    child->transform().SetParent(nullptr, true); // keeps its place in the world
    ExpectNear(child->transform().position(), {12, 0, 0});
    // With no parent left to supply the factor of 2, the child's own scale has to take it over.
    ExpectNear(child->transform().localScale(), {2, 2, 2});
    child->transform().SetParent(&parent->transform(), false); // keeps its local values
    ExpectNear(child->transform().localPosition(), {12, 0, 0});
}

TEST(TransformTest, SiblingOrderCanBeChanged)
{
    Runtime runtime;
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", &root->transform());
    GameObject* b = GameObject::Create("B", &root->transform());
    GameObject* c = GameObject::Create("C", &root->transform());
    c->transform().SetAsFirstSibling();
    // The order goes from A B C to C A B with the first move, and to C B A with this one.
    a->transform().SetAsLastSibling();
    EXPECT_EQ(root->transform().GetChild(0), &c->transform());
    EXPECT_EQ(root->transform().GetChild(1), &b->transform());
    EXPECT_EQ(root->transform().GetChild(2), &a->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 2);
    b->transform().SetSiblingIndex(99); // clamped to the end
    EXPECT_EQ(b->transform().GetSiblingIndex(), 2);
}

// A chain root > middle > leaf, with the leaf read and then its ancestors changed while parts of
// the chain still hold stale world values: the walk that drops cached values stops early there.
TEST(TransformTest, ChangesAboveReachEveryWatcherAndCachedWorldValue)
{
    Runtime runtime;
    GameObject* root = GameObject::Create("Root");
    GameObject* middle = GameObject::Create("Middle", &root->transform());
    GameObject* leaf = GameObject::Create("Leaf", &middle->transform());
    Transform& leafTransform = leaf->transform();
    middle->transform().SetLocalPosition({0, 1, 0});
    leafTransform.SetLocalPosition({0, 0, 1});
    // This read makes the whole chain compute its world values, so the changes below start from
    // filled caches.
    ExpectNear(leafTransform.position(), {0, 1, 1});

    // Only a difference from the last seen count matters, not its size, as one change may raise it
    // by more than one.
    std::uint64_t seen = leafTransform.changeCount();
    const auto expectChanged = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_NE(leafTransform.changeCount(), seen);
        seen = leafTransform.changeCount();
    };
    root->transform().SetPosition({5, 0, 0});
    expectChanged("root moved");
    middle->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0)); // middle is still stale
    expectChanged("middle turned");
    // Root (5, 0, 0) plus middle (0, 1, 0) plus the leaf's offset, which the turn takes from (0,
    // 0, 1) to (1, 0, 0).
    ExpectNear(leafTransform.position(), {6, 1, 0});

    // Middle is refreshed, leaf is not; a second move of the root must still reach the leaf.
    ExpectNear(middle->transform().position(), {5, 1, 0});
    root->transform().SetPosition({0, 0, 0});
    expectChanged("root moved back");
    root->transform().SetPosition({0, 0, 3});
    expectChanged("root moved again");
    ExpectNear(leafTransform.position(), {1, 1, 3});

    // The world position stays the same, yet the count must still change, because the leaf now
    // follows other ancestors.
    leafTransform.SetParent(&root->transform(), true);
    expectChanged("new parent");
    ExpectNear(leafTransform.position(), {1, 1, 3});
    middle->transform().SetLocalPosition({0, 9, 0}); // no longer above the leaf
    EXPECT_EQ(leafTransform.changeCount(), seen);
    leafTransform.SetSiblingIndex(0);
    expectChanged("new sibling order");
}

TEST(RandomTest, RangesFollowTheirBoundsAndSeedsRepeat)
{
    Random::InitState(42);
    // 2000 draws over ten values leave practically no chance of missing one, so the set must end
    // up with exactly ten entries. The fixed seed gives the same draws on each run.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int drawn = Random::Range(1000, 1010);
        ASSERT_GE(drawn, 1000);
        ASSERT_LT(drawn, 1010) << "the upper bound of an int range is excluded";
        seen.insert(drawn);
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 10u);
    // An empty or reversed range has nothing to draw from and gives back its first bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);

    Random::InitState(7);
    const int first = Random::Range(0, 1'000'000);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1'000'000), first);
}

} // namespace
} // namespace engine
