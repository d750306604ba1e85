/*
 * Sends rays, sphere casts, capsule casts and overlap checks at small scenes of colliders, and
 * compares what comes back with collider pointers, names and distances worked out by hand from the
 * shapes. The QueryTest fixture lays a row of boxes along +Z before each test, and LimbQueryTest
 * puts a kinematic body with two child boxes above that row. Queries are static Physics calls, so
 * a test first places its objects, then asks. Some tests run frames or call
 * Physics::SyncTransforms between a change and the query, while others query at once to show that
 * no step is needed.
 */
#include "PhysicsScene.h"

#include "engine/physics/MeshCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::AddBody;
using testing::MakeBox;
using testing::MakeSphere;

constexpr int kLayerWall = 3;

// Along +Z from the origin: a trigger at z 3, box A at z 5 (layer 0), box C at z 10 (layer 3).
// Every box is a unit cube, so the ray meets each half a metre before its centre.
class QueryTest : public ::testing::Test {
protected:
    // Runs after the runtime member has been constructed, so the boxes are made while a Runtime
    // exists. The near faces end up at z 2.5, 4.5 and 9.5, the distances the tests expect from the
    // origin.
    void SetUp() override
    {
        trigger = MakeBox("Trigger", {0, 0, 3}, glm::vec3(1.0f), 0, true);
        boxA = MakeBox("A", {0, 0, 5});
        boxC = MakeBox("C", {0, 0, 10}, glm::vec3(1.0f), kLayerWall);
    }

    Runtime runtime;
    // Plain pointers that the fixture never deletes. Tests compare them with hit.collider and pass
    // them in exclusion lists.
    BoxCollider* trigger = nullptr;
    BoxCollider* boxA = nullptr;
    BoxCollider* boxC = nullptr;
};

TEST_F(QueryTest, RaycastFindsTheNearestColliderTheMaskTriggerOptionAndExclusionsAllow)
{
    struct Case {
        const char* label;
        float maxDistance;
        int mask;
        QueryTriggerInteraction triggers;
        std::vector<const Collider*> ignore;
        const char* expected; // nullptr: no hit
        float distance;
    };
    // The first row leaves triggers to the global setting and expects the trigger box, so it holds
    // only while that setting lets queries hit triggers. In the row of length 4 the trigger is
    // ignored and A's face lies at 4.5, half a metre out of reach. The array can't be static,
    // because it copies boxA, which SetUp makes anew for each test.
    const Case cases[] = {
        {"everything, triggers by default", 100, Physics::kAllLayers, QueryTriggerInteraction::UseGlobal, {}, "Trigger", 2.5f},
        {"triggers ignored", 100, Physics::kAllLayers, QueryTriggerInteraction::Ignore, {}, "A", 4.5f},
        {"only the wall layer", 100, 1 << kLayerWall, QueryTriggerInteraction::Collide, {}, "C", 9.5f},
        {"A excluded", 100, Physics::kAllLayers, QueryTriggerInteraction::Ignore, {boxA}, "C", 9.5f},
        {"too short", 4, Physics::kAllLayers, QueryTriggerInteraction::Ignore, {}, nullptr, 0},
        {"a mask of no layer", 100, 0, QueryTriggerInteraction::Collide, {}, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask, c.triggers, c.ignore);
        EXPECT_EQ(found, c.expected != nullptr);
        // The overload without a hit record must give the same answer as the one that fills it.
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, c.triggers, c.ignore), found);
        // The EXPECT above doesn't end the test, so this also skips a row where only one side says
        // there is a hit; hit.gameObject is dereferenced below.
        if (!found || !c.expected) continue;
        EXPECT_EQ(hit.gameObject->name(), c.expected);
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        EXPECT_EQ(hit.transform, &hit.gameObject->transform());
        // Nothing in the fixture's row has a Rigidbody, so the field must be null rather than left
        // over.
        EXPECT_EQ(hit.rigidbody, nullptr);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at the origin and runs along unit Z, so the z of the point equals the
        // distance. The normal below points back against the ray.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
}

TEST_F(QueryTest, TheGlobalTriggerSettingDecidesForQueriesThatLeaveItToIt)
{
    // The setting is kept by Physics and not passed with a query, so it reaches each call below
    // that leaves the trigger option at its default. The call with Collide overrides it.
    Physics::SetQueriesHitTriggers(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, boxA);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, trigger);
    // A sphere of 0.1 at the trigger's centre can touch only the trigger, as A's face is 1.5 away.
    // An empty result shows that overlaps follow the global setting as well.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3}, 0.1f).empty());
}

TEST_F(QueryTest, RaycastAllListsEveryColliderOnceNearestFirst)
{
    // A two-sided square of two triangles each way: a ray through it meets four triangles.
    GameObject* sheet = GameObject::Create("Sheet");
    sheet->transform().SetPosition({0, 0, 7});
    sheet->AddComponent<MeshCollider>()->SetMesh({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}},
                                                 {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});

    // The origin is set off from x = y so that the ray doesn't run into the diagonal shared by the
    // sheet's triangles. The direction has length 2 while the expected distances stay in metres,
    // so the query has to normalise it: C is met at 9.5, not at 4.75.
    const auto hits = Physics::RaycastAll({0.2f, 0.1f, 0}, {0, 0, 2}, 20);
    // Two boxes, the trigger and the sheet make four. Counting triangles instead of colliders
    // would list the sheet more than once.
    ASSERT_EQ(hits.size(), 4u);
    const char* order[] = {"Trigger", "A", "Sheet", "C"};
    const float distances[] = {2.5f, 4.5f, 7.0f, 9.5f};
    for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].gameObject->name(), order[i]);
        EXPECT_NEAR(hits[i].distance, distances[i], 1e-3f);
    }
    EXPECT_EQ(Physics::RaycastAll({0.2f, 0.1f, 0}, {0, 0, 1}, 20, 1 << kLayerWall).size(), 1u);
}

TEST_F(QueryTest, EmptyLengthsDirectionsAndRadiiHitNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const glm::vec3 forward(0, 0, 1);
    RaycastHit hit;
    // The queries run while the table is filled, and each row keeps its answer as a bool. Calls
    // that return a list are turned into one with !empty(), so true means a hit throughout.
    struct Case {
        const char* label;
        bool hit;
    };
    // Several rows start at z 5, the centre of A, where a usable query would find something. Their
    // misses therefore come from the bad length or radius and not from an empty spot.
    const Case cases[] = {
        {"zero distance ray", Physics::Raycast({0, 0, 0}, forward, hit, 0.0f)},
        {"negative distance ray", Physics::Raycast({0, 0, 0}, forward, -5.0f)},
        {"zero direction ray", Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)},
        {"not-a-number direction", Physics::Raycast({0, 0, 0}, {nan, 0, 1}, hit)},
        {"zero direction, all", !Physics::RaycastAll({0, 0, 0}, {0, 0, 0}).empty()},
        {"line of no length", Physics::Linecast({0, 0, 5}, {0, 0, 5})},
        {"zero distance sphere cast", Physics::SphereCast({0, 0, 0}, 0.5f, forward, hit, 0.0f)},
        {"zero direction sphere cast", !Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 0}).empty()},
        {"negative distance capsule cast", Physics::CapsuleCast({0, 0, 0}, {0, 1, 0}, 0.5f, forward, hit, -1.0f)},
        {"negative radius overlap", !Physics::OverlapSphere({0, 0, 5}, -1.0f).empty()},
        {"not-a-number radius check", Physics::CheckSphere({0, 0, 5}, nan)},
    };
    for (const Case& c : cases) EXPECT_FALSE(c.hit) << c.label;
}

TEST_F(QueryTest, RaysFromInsideAColliderPassItWhileCastsReportItAtDistanceZero)
{
    RaycastHit hit;
    // The ray starts at A's centre and ignores it, so the first hit is C, at 9.5 - 5 = 4.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit, 100, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, boxC);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    ASSERT_TRUE(Physics::SphereCast({0, 0, 5}, 0.2f, {0, 0, 1}, hit, 100, Physics::kAllLayers,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, boxA);
    // Compared exactly, since an overlap at the start is reported as zero and not as a small
    // computed distance. With no surface crossed, the point is the centre of the cast's start and
    // the normal is the reversed direction.
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.point, Vector3(0, 0, 5));
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-6f);

    // The same for round shapes, whether the cast's centre is inside them or only its surface.
    SphereCollider* orb = MakeSphere("Orb", {0, 0, -5}, 1.0f);
    GameObject* pillarObject = GameObject::Create("Pillar");
    pillarObject->transform().SetPosition({0, 0, -10});
    CapsuleCollider* pillar = pillarObject->AddComponent<CapsuleCollider>();
    // The orb reaches from z -6 to -4. The start at -6.2 has its centre outside it, but its radius
    // of 0.3 reaches to -5.9, so the two already overlap. The other starts are the centres of the
    // orb and the pillar.
    for (const glm::vec3& start : {glm::vec3(0, 0, -5), glm::vec3(0, 0, -6.2f), glm::vec3(0, 0, -10)}) {
        ASSERT_TRUE(Physics::SphereCast(start, 0.3f, {1, 0, 0}, hit, 10));
        // The cast to Collider* gives the two branches a common type, which the conditional
        // operator needs because neither pointer converts to the other.
        EXPECT_EQ(hit.collider, start.z < -8.0f ? static_cast<Collider*>(pillar) : orb);
        EXPECT_EQ(hit.distance, 0.0f);
    }

    const auto all = Physics::SphereCastAll({0, 0, 5}, 0.2f, {0, 0, 1}, 100, Physics::kAllLayers,
                                            QueryTriggerInteraction::Ignore);
    // The overlapped box stays in the list and comes first with distance 0, followed by C at 9.5 -
    // 0.2 - 5 = 4.3.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, boxA);
    EXPECT_EQ(all[1].collider, boxC);
}

TEST_F(QueryTest, SphereAndCapsuleCastsHitWhatTheirWidthReaches)
{
    // Off to the side of the ray's path: only a wide enough cast reaches it.
    BoxCollider* side = MakeBox("Side", {1.5f, 0, 6});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers, QueryTriggerInteraction::Ignore,
                                  {boxA, boxC}));

    // With A and C excluded and triggers ignored, the side box is the only thing left on the path,
    // and a hit can't come from the boxes in front.
    const std::vector<const Collider*> onlySide{boxA, boxC};
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 1.2f, {0, 0, 1}, hit, 100, Physics::kAllLayers,
                                    QueryTriggerInteraction::Ignore, onlySide));
    EXPECT_EQ(hit.collider, side);
    // The sphere's surface meets the box's near edge (x 1, z 5.5) itself, unrounded.
    const float edgeDistance = 5.5f - std::sqrt(1.2f * 1.2f - 1.0f);
    EXPECT_NEAR(hit.distance, edgeDistance, 1e-3f);
    EXPECT_NEAR(glm::distance(glm::vec3(hit.point), glm::vec3(1, 0, 5.5f)), 0.0f, 1e-3f);
    // The normal runs from the contact point to the sphere's centre. That offset is (-1, 0,
    // -0.663), and dividing by the radius 1.2 gives it length 1.
    EXPECT_NEAR(glm::distance(glm::vec3(hit.normal), glm::vec3(-1.0f, 0, edgeDistance - 5.5f) / 1.2f), 0.0f, 1e-3f);

    // Nothing is excluded now. A radius of 0.5 doesn't reach the side box 1 away, so A's face
    // stops the cast at 4.5 - 0.5 = 4.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 100, Physics::kAllLayers,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, boxA);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

    // A capsule lying along X, its end cap at x 1.25 inside the side box's span, meets the box's
    // face with its end sphere.
    ASSERT_TRUE(Physics::CapsuleCast({-1, 0, 0}, {1, 0, 0}, 0.25f, {0, 0, 1}, hit, 100, Physics::kAllLayers,
                                     QueryTriggerInteraction::Ignore, onlySide));
    EXPECT_EQ(hit.collider, side);
    // The centre of the end sphere is at x 1, in line with the box's edge, so it meets the box
    // straight on: 5.5 - 0.25 = 5.25.
    EXPECT_NEAR(hit.distance, 5.25f, 1e-3f);
    EXPECT_NEAR(glm::distance(glm::vec3(hit.point), glm::vec3(1, 0, 5.5f)), 0.0f, 1e-3f);
    // Standing beside the box's span, a capsule meets the box's upright near edge (x 1, z 5.5)
    // with its side.
    ASSERT_TRUE(Physics::CapsuleCast({0.9f, -1, 0}, {0.9f, 1, 0}, 0.25f, {0, 0, 1}, hit, 100, Physics::kAllLayers,
                                     QueryTriggerInteraction::Ignore, onlySide));
    EXPECT_EQ(hit.collider, side);
    // The gap to the edge is 1 - 0.9 = 0.1, which puts the contact sqrt(0.0625 - 0.01), about
    // 0.229, ahead of the axis and the distance near 5.271.
    const float sideDistance = 5.5f - std::sqrt(0.25f * 0.25f - 0.1f * 0.1f);
    EXPECT_NEAR(hit.distance, sideDistance, 1e-3f);
    // Only x and z are checked: the capsule's side touches the upright edge along a line, so no
    // single height is the right one.
    EXPECT_NEAR(hit.point.x, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 5.5f, 1e-3f);
    EXPECT_NEAR(glm::distance(glm::vec3(hit.normal), glm::vec3(-0.1f, 0, sideDistance - 5.5f) / 0.25f), 0.0f, 1e-3f);
    EXPECT_FALSE(Physics::CapsuleCast({-1, 0, 0}, {1, 0, 0}, 0.25f, {0, 0, 1}, hit, 100, 1 << kLayerWall,
                                      QueryTriggerInteraction::Ignore, {boxC}));
    // With the default mask and trigger option the wide capsule collects the trigger, A, the side
    // box and C.
    EXPECT_EQ(Physics::CapsuleCastAll({-1, 0, 0}, {1, 0, 0}, 0.25f, {0, 0, 1}, 100).size(), 4u);
}

TEST_F(QueryTest, CastsPassingALongCapsuleHitItUpToItsEndsAndNoFurther)
{
    // A capsule lying along X from -3 to 3 (its axis from -2.8 to 2.8), radius 0.2, beside the
    // fixture's row; casts go along Z.
    GameObject* beamObject = GameObject::Create("Beam");
    beamObject->transform().SetPosition({0, 0, -20});
    auto* beam = beamObject->AddComponent<CapsuleCollider>();
    beam->SetDirection(0);
    beam->SetRadius(0.2f);
    beam->SetHeight(6.0f);
    AddBody(*beam, false)->SetIsKinematic(true);
    // Runs a frame after the height, radius and kinematic settings, before the casts are made
    // against the finished shape.
    runtime.RunFrames(1);
    struct Case {
        float x, castRadius;
        bool hits;
    };
    // The axis ends at 2.8, and a cast hits while its distance past that end is within the sum of
    // both radii. For x 3.2 that is 0.4 against 0.2 + 0.3 = 0.5, a hit; for x 3.4 it is 0.6, a
    // miss. A radius of 0 stands for a plain ray.
    const Case cases[] = {{2.9f, 0.0f, true}, {3.05f, 0.0f, false}, {3.2f, 0.3f, true}, {3.4f, 0.3f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x " << c.x << " radius " << c.castRadius);
        RaycastHit hit;
        const glm::vec3 from(c.x, 0, -25);
        const bool found = c.castRadius > 0 ? Physics::SphereCast(from, c.castRadius, {0, 0, 1}, hit, 10)
                                            : Physics::Raycast(from, {0, 0, 1}, hit, 10);
        EXPECT_EQ(found, c.hits);
        if (found) {
            EXPECT_EQ(hit.collider, beam);
        }
    }
}

TEST_F(QueryTest, OverlapsFindTouchedCollidersByMaskTriggerOptionAndExclusions)
{
    // Sorted so that the comparisons don't depend on the order in which an overlap lists its
    // colliders.
    const auto names = [](const std::vector<Collider*>& colliders) {
        std::vector<std::string> found;
        for (const Collider* collider : colliders) found.push_back(collider->gameObject().name());
        std::sort(found.begin(), found.end());
        return found;
    };
    using Names = std::vector<std::string>;
    // The sphere covers z 3 to 5. The trigger ends at 3.5 and A begins at 4.5, so both are 0.5
    // from its centre, and the radius of 0.4 used further down fits between them.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 4}, 1.0f)), (Names{"A", "Trigger"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 4}, 1.0f, Physics::kAllLayers, QueryTriggerInteraction::Ignore)),
              (Names{"A"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 4}, 1.0f, Physics::kAllLayers, QueryTriggerInteraction::Collide,
                                           {trigger})),
              (Names{"A"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 4}, 0.4f)), Names{});
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 7.5f}, 3.0f, 1 << kLayerWall)), (Names{"C"}));

    EXPECT_TRUE(Physics::CheckSphere({0, 0, 9}, 0.6f));
    // Mask 1 is layer 0 alone. C, which the same sphere touched above, is on another layer, and A
    // ends at 5.5, far out of reach.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 9}, 0.6f, 1));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 8}, 0.4f));
    // Standing upright between A and C, the capsule reaches neither; lying along Z it reaches both.
    EXPECT_FALSE(Physics::CheckCapsule({0, -1, 7.5f}, {0, 1, 7.5f}, 0.5f));
    // The ends reach z 5.4 and 9.6, which overlaps A and C by 0.1 each. The mask keeps only C, so
    // excluding C below leaves nothing.
    EXPECT_TRUE(Physics::CheckCapsule({0, 0, 6}, {0, 0, 9}, 0.6f, 1 << kLayerWall));
    EXPECT_FALSE(Physics::CheckCapsule({0, 0, 6}, {0, 0, 9}, 0.6f, 1 << kLayerWall, QueryTriggerInteraction::UseGlobal,
                                       {boxC}));
}

// Boxes, spheres and capsules are answered by the world's own closed forms; meshes, and bodies with
// a mesh among their parts, by Bullet.
TEST_F(QueryTest, MeshesAndBodiesHoldingOneAreMetByEveryKindOfQuery)
{
    GameObject* floorObject = GameObject::Create("Floor");
    floorObject->transform().SetPosition({0, -10, 0});
    MeshCollider* floor = floorObject->AddComponent<MeshCollider>();
    // Both triangles are wound so that the cross product of their edges points to +Y, the side the
    // casts come from.
    floor->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, -8, 1}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.collider, floor);
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    ASSERT_TRUE(Physics::SphereCast({1, -8, 1}, 0.5f, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.collider, floor);
    // The sphere's centre starts 2 above the floor and stops one radius short, at 1.5. The
    // tolerance is 0.02 here, against 0.001 for the ray.
    EXPECT_NEAR(hit.distance, 1.5f, 2e-2f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-2f);
    ASSERT_TRUE(Physics::CapsuleCast({0, -8, 1}, {2, -8, 1}, 0.5f, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.collider, floor);
    EXPECT_NEAR(hit.distance, 1.5f, 2e-2f);
    EXPECT_TRUE(Physics::CheckSphere({1, -9.7f, 1}, 0.5f));
    EXPECT_FALSE(Physics::CheckSphere({1, -9.3f, 1}, 0.5f));
    EXPECT_TRUE(Physics::CheckCapsule({0, -9.7f, 1}, {2, -9.7f, 1}, 0.5f));
    // Starts 0.3 above the floor with a radius of 0.5 and moves sideways. The overlap alone makes
    // it a hit at distance 0, although the motion never goes towards the floor.
    ASSERT_TRUE(Physics::SphereCast({1, -9.7f, 1}, 0.5f, {1, 0, 0}, hit, 10));
    EXPECT_EQ(hit.collider, floor);
    EXPECT_EQ(hit.distance, 0.0f);

    // A kinematic body of a box and a mesh: its box is still told apart from the mesh.
    GameObject* cart = GameObject::Create("Cart");
    cart->transform().SetPosition({20, 0, 0});
    AddBody(*cart->AddComponent<BoxCollider>(), false)->SetIsKinematic(true);
    GameObject* plate = GameObject::Create("Plate", &cart->transform());
    plate->transform().SetLocalPosition({0, 2, 0});
    plate->AddComponent<MeshCollider>()->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}}, {0, 2, 1});
    runtime.RunFrames(1);
    // The plate hangs 2 above this ray, so only the cart's box, with its face at z -0.5, is in the
    // way. The query has to name that part and not just the body both belong to.
    ASSERT_TRUE(Physics::Raycast({20, 0, -5}, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.collider, cart->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ASSERT_TRUE(Physics::SphereCast({20, 0, -5}, 0.25f, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.collider, cart->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 4.25f, 2e-2f);
    // Comparing with a list of one also checks that the box isn't listed twice and that the plate
    // is left out.
    EXPECT_EQ(Physics::OverlapSphere({20, 0, -0.8f}, 0.5f), std::vector<Collider*>{cart->GetComponent<BoxCollider>()});
}

TEST_F(QueryTest, QueriesSeeMovedAndDisabledCollidersAfterTheNextStep)
{
    boxA->transform().SetPosition({0, 0, 20});
    runtime.RunFrames(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, boxC);

    // No frame runs between this and the next query, so disabling has to show at once. A, moved to
    // z 20, is then the nearest at 19.5.
    boxC->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, boxA);
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);

    // A collider on a rigid body is reported with that body.
    auto* body = boxA->gameObject().AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.rigidbody, body);
}

TEST_F(QueryTest, ABodyAtRestIsFoundOnTheLayerItsObjectTakesAndOneJoiningAnObjectOnItsNewLayer)
{
    // A's box on a kinematic body of its own object, as a fallen fighter's limb lies.
    auto* limb = boxA->gameObject().AddComponent<Rigidbody>();
    limb->SetIsKinematic(true);
    // Lets the body enter the world on A's old layer first, so that the change below reaches a
    // body that is already there and not moving.
    runtime.RunFrames(5);
    boxA->gameObject().SetLayer(kLayerWall);
    // C's object changes layer just before a body joins it.
    boxC->gameObject().SetLayer(0);
    boxC->gameObject().AddComponent<Rigidbody>()->SetIsKinematic(true);
    runtime.RunFrames(1);

    // Gives the nearest collider on the given layers, or null when there is none. A and C have
    // traded layers, so an outdated layer would bring back the other box instead of the expected
    // one.
    const auto nearest = [](int layers) {
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, layers, QueryTriggerInteraction::Ignore);
        return found ? hit.collider : nullptr;
    };
    EXPECT_EQ(nearest(1 << kLayerWall), boxA);
    EXPECT_EQ(nearest(1 << 0), boxC);
}

// A kinematic fighter above the row of the fixture, its limbs on layers of their own: the arm at
// x 5 (layer 5), the leg at x 7 (layer 6), unit cubes on one body.
class LimbQueryTest : public QueryTest {
protected:
    static constexpr int kArmLayer = 5, kLegLayer = 6;
    void SetUp() override
    {
        // Has to be called by hand, as this override replaces the base version; without it the row
        // of boxes isn't built and its pointers stay null.
        QueryTest::SetUp();
        GameObject* fighter = GameObject::Create("Fighter");
        fighter->transform().SetPosition({0, 5, 0});
        body = fighter->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        arm = Limb(*fighter, "Arm", 5.0f, kArmLayer);
        leg = Limb(*fighter, "Leg", 7.0f, kLegLayer);
        runtime.RunFrames(1);
    }
    // Makes a child with a box but no Rigidbody of its own, so the box becomes a part of the
    // fighter's body, as the hits' rigidbody field confirms later. The position is local: x 5 puts
    // the arm at (5, 5, 0) in the world.
    static BoxCollider* Limb(GameObject& fighter, const char* name, float x, int layer)
    {
        GameObject* limb = GameObject::Create(name, &fighter.transform());
        limb->SetLayer(layer);
        limb->transform().SetLocalPosition({x, 0, 0});
        return limb->AddComponent<BoxCollider>();
    }
    static std::vector<std::string> NamesOf(const std::vector<Collider*>& colliders)
    {
        std::vector<std::string> names;
        for (const Collider* collider : colliders) names.push_back(collider->gameObject().name());
        std::sort(names.begin(), names.end());
        return names;
    }

    Rigidbody* body = nullptr;
    BoxCollider* arm = nullptr;
    BoxCollider* leg = nullptr;
};

TEST_F(LimbQueryTest, QueriesTellTheLimbsOfOneBodyApartByLayerAndExclusion)
{
    const glm::vec3 from(0, 5, 0), along(1, 0, 0);
    struct Case {
        const char* label;
        int mask;
        std::vector<const Collider*> ignore;
        const Collider* expected;
        float distance;
    };
    // The near faces are at 5 - 0.5 = 4.5 and 7 - 0.5 = 6.5. The last row combines mask and
    // exclusion: the leg fails the mask and the arm is excluded, so one body can be hit through
    // neither part.
    const Case cases[] = {
        {"every layer", Physics::kAllLayers, {}, arm, 4.5f},
        {"the leg's layer alone", 1 << kLegLayer, {}, leg, 6.5f},
        {"the arm left out", Physics::kAllLayers, {arm}, leg, 6.5f},
        {"the arm's layer with the arm left out", 1 << kArmLayer, {arm}, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RaycastHit ray, sphere;
        const bool rayHit = Physics::Raycast(from, along, ray, 100, c.mask, QueryTriggerInteraction::Ignore, c.ignore);
        const bool sphereHit =
            Physics::SphereCast(from, 0.2f, along, sphere, 100, c.mask, QueryTriggerInteraction::Ignore, c.ignore);
        ASSERT_EQ(rayHit, c.expected != nullptr);
        ASSERT_EQ(sphereHit, c.expected != nullptr);
        if (!c.expected) continue;
        EXPECT_EQ(ray.collider, c.expected);
        EXPECT_EQ(ray.rigidbody, body);
        EXPECT_NEAR(ray.distance, c.distance, 1e-3f);
        EXPECT_EQ(sphere.collider, c.expected);
        // The sphere stops one radius before the ray does, for the arm at 4.5 - 0.2 = 4.3.
        EXPECT_NEAR(sphere.distance, c.distance - 0.2f, 1e-3f);
    }

    const auto all = Physics::RaycastAll(from, along, 100);
    // Two hits on the same body are kept as two entries, since the list counts colliders and not
    // bodies.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, arm);
    EXPECT_EQ(all[1].collider, leg);

    // A cast starting inside the arm reports it at once, unless the arm is not asked for.
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({5, 5, 0}, 0.2f, along, hit, 100));
    EXPECT_EQ(hit.collider, arm);
    EXPECT_EQ(hit.distance, 0.0f);
    ASSERT_TRUE(Physics::SphereCast({5, 5, 0}, 0.2f, along, hit, 100, 1 << kLegLayer));
    EXPECT_EQ(hit.collider, leg);
    // The arm around the start is filtered out before it can count as an overlap, and the sphere
    // travels on to the leg: 6.5 - 5 - 0.2 = 1.3.
    EXPECT_NEAR(hit.distance, 1.3f, 1e-3f);

    using Names = std::vector<std::string>;
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({6, 5, 0}, 1.0f)), (Names{"Arm", "Leg"}));
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({6, 5, 0}, 1.0f, 1 << kLegLayer)), Names{"Leg"});
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({6, 5, 0}, 1.0f, Physics::kAllLayers, QueryTriggerInteraction::UseGlobal,
                                           {leg})),
              Names{"Arm"});
    EXPECT_FALSE(Physics::CheckSphere({6, 5, 0}, 1.0f, 1 << kLayerWall));
}

TEST_F(LimbQueryTest, ALimbFollowsItsBodyItsNewLayerAndItsOwnMoveWithinTheBody)
{
    arm->gameObject().SetLayer(kLegLayer);
    body->transform().SetPosition({0, 8, 0});
    leg->transform().SetLocalPosition({7, 0, 2});
    // Carries the moved transforms into the physics world without running a frame, so the queries
    // below see three changes at once: a layer, the body's position and a limb's place within the
    // body.
    Physics::SyncTransforms();

    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {1, 0, 0}, hit, 100)) << "the body moved away";
    // Both limbs are on the leg's layer now. The leg has moved to z 2, away from this ray, so the
    // arm is the one it meets.
    ASSERT_TRUE(Physics::Raycast({0, 8, 0}, {1, 0, 0}, hit, 100, 1 << kLegLayer));
    EXPECT_EQ(hit.collider, arm);
    ASSERT_TRUE(Physics::Raycast({7, 8, -3}, {0, 0, 1}, hit, 100, 1 << kLegLayer));
    EXPECT_EQ(hit.collider, leg);
    // The leg's centre is at z 2, its near face at 1.5, and the ray starts at -3, which gives 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(leg->bounds().center.z, 2.0f, 1e-4f);
    EXPECT_NEAR(arm->bounds().center.y, 8.0f, 1e-4f);
}

} // namespace
} // namespace engine
