/*
 * Checks colliders from three sides: the shapes they report (bounds, closest points, navigation
 * geometry), their behaviour under simulation (resting, friction, bounce) and their loading from
 * scene files. Queries are made straight after a shape is set up, while the simulated tests
 * advance the runtime in steps of 0.02 s. The content tests extend the same fixture with a scratch
 * folder, write a scene there, load it by name and read back the components or the errors.
 */
#include "PhysicsScene.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/JsonError.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/MeshCollider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

using testing::AddBody;
using testing::MakeBox;

class ColliderTest : public ::testing::Test {
protected:
    void SetUp() override { testing::UseStep(0.02f); }
    // The frame is as long as the step asked for in SetUp, so the count maps directly to time:
    // Steps(60) is 1.2 s.
    void Steps(int steps) { runtime.RunFrames(steps, 0.02f); }

    Runtime runtime;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
{
    // Compares each axis on its own, so a failure shows which one is off.
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(ColliderTest, ACapsuleKeepsItsCentreWhenResizedAndFollowsItsDirection)
{
    GameObject* object = GameObject::Create("Soldier");
    object->transform().SetPosition({2, 0, 0});
    auto* capsule = object->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 1, 0});
    // The collider's centre is relative to its object: x comes from the object and y from
    // SetCenter.
    ExpectNear(capsule->bounds().center, {2, 1, 0});
    // A new capsule is 2 high with a radius of 0.5, standing along Y.
    ExpectNear(capsule->bounds().extents, {0.5f, 1.0f, 0.5f});

    // Crouching: shorter, centre unchanged; then thinner.
    capsule->SetHeight(1.2f);
    ExpectNear(capsule->bounds().center, {2, 1, 0});
    // The height includes the round ends, so half of 1.2 is the whole extent along the axis.
    ExpectNear(capsule->bounds().extents, {0.5f, 0.6f, 0.5f});
    capsule->SetRadius(0.25f);
    ExpectNear(capsule->bounds().center, {2, 1, 0});
    ExpectNear(capsule->bounds().extents, {0.25f, 0.6f, 0.25f});
    // The top is now at 1 + 0.6 = 1.6, so a ray at 1.7 passes over it and one at 1.5 hits. No step
    // runs in between: the setters take effect for queries at once.
    EXPECT_FALSE(Physics::Raycast({2, 1.7f, -5}, {0, 0, 1}, 10.0f)) << "the top is gone for queries too";
    EXPECT_TRUE(Physics::Raycast({2, 1.5f, -5}, {0, 0, 1}, 10.0f));

    // Direction 2 is Z, so the long extent moves from y to z.
    capsule->SetDirection(2);
    ExpectNear(capsule->bounds().extents, {0.25f, 0.25f, 0.6f});
    // Under scale, the length takes the axis's scale and the radius the largest other one.
    object->transform().SetLocalScale({2, 1, 3});
    // No step runs in this test, so the new scale is handed to physics explicitly before the
    // bounds are read.
    Physics::SyncTransforms();
    // The length follows Z: 0.6 * 3 = 1.8. The radius takes the larger of the X and Y scales: 0.25
    // * 2 = 0.5, on both axes because the cross-section stays round.
    ExpectNear(capsule->bounds().extents, {0.5f, 0.5f, 1.8f});
}

TEST_F(ColliderTest, BoundsAndClosestPointsFollowShapeTransformAndScale)
{
    GameObject* crateObject = GameObject::Create("Crate");
    // Objects here are placed, scaled or turned before their collider is added, so each shape
    // starts from its final transform.
    crateObject->transform().SetPosition({0, 0, 10});
    crateObject->transform().SetLocalScale({2, 2, 2});
    auto* box = crateObject->AddComponent<BoxCollider>();
    // The offset is scaled with the object: 0.5 * 2 puts the centre at y = 1. The box then spans x
    // -1 to 1, y 0 to 2 and z 9 to 11.
    box->SetCenter({0, 0.5f, 0});

    GameObject* ballObject = GameObject::Create("Ball");
    ballObject->transform().SetPosition({5, 0, 0});
    auto* sphere = ballObject->AddComponent<SphereCollider>();

    GameObject* pillarObject = GameObject::Create("Pillar");
    // A quarter turn about Z lays the capsule along X, with its ends at x = -1 and 1.
    pillarObject->transform().SetRotation(Quaternion::Euler(0, 0, 90));
    auto* capsule = pillarObject->AddComponent<CapsuleCollider>();

    struct Case {
        const char* label;
        const Collider* collider;
        glm::vec3 query;
        glm::vec3 closest;
    };
    // Outside a box, each coordinate is clamped to its span: (5, 5, 5) gives (1, 2, 9). A point
    // inside a shape is its own closest point and isn't pushed out to the surface.
    const Case cases[] = {
        {"box, outside a face", box, {0, 1, 20}, {0, 1, 11}},
        {"box, outside a corner", box, {5, 5, 5}, {1, 2, 9}},
        {"box, inside", box, {0.5f, 1, 10}, {0.5f, 1, 10}},
        {"sphere, outside", sphere, {5, 3, 0}, {5, 0.5f, 0}},
        {"sphere, inside", sphere, {5.1f, 0, 0}, {5.1f, 0, 0}},
        {"capsule on its side, beyond an end", capsule, {4, 0, 0}, {1, 0, 0}},
        {"capsule on its side, above the middle", capsule, {0.2f, 3, 0}, {0.2f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ExpectNear(c.collider->ClosestPoint(c.query), c.closest, 1e-3f);
    }
    ExpectNear(box->bounds().center, {0, 1, 10});
    ExpectNear(box->bounds().extents, {1, 1, 1});
    // The bounds follow the turn: the length of 1 is now along x and the radius along y and z.
    ExpectNear(capsule->bounds().extents, {1, 0.5f, 0.5f}, 1e-3f);

    // A disabled collider has no extent.
    sphere->SetEnabled(false);
    // Compared exactly, since a disabled collider reports a true zero and not a small box.
    EXPECT_EQ(sphere->bounds().extents, Vector3(0, 0, 0));
}

TEST_F(ColliderTest, NavigationGeometryGivesBoxesSolidAndRoundShapesAsOutwardTriangles)
{
    // MakeBox takes full sizes, while the navigation box below holds half extents: {2, 4, 6}
    // becomes {1, 2, 3}.
    BoxCollider* box = MakeBox("Crate", {1, 2, 3}, {2, 4, 6});
    box->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    std::vector<NavigationBox> boxes;
    // A box goes out as centre, half extents and rotation, with no triangles, so the bake can fill
    // it as a solid.
    box->AppendNavigationGeometry(vertices, triangles, boxes);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(vertices.empty());
    ExpectNear(boxes[0].center, {1, 2, 3});
    ExpectNear(boxes[0].halfExtents, {1, 2, 3});
    EXPECT_LT(Quaternion::Angle(boxes[0].rotation, Quaternion::Euler(0, 45, 0)), 1e-3f);

    GameObject* pillar = GameObject::Create("Pillar");
    pillar->transform().SetPosition({0, 5, 0});
    auto* capsule = pillar->AddComponent<CapsuleCollider>();
    // Direction 0 lays the capsule along X, centred at (0, 5, 0).
    capsule->SetDirection(0);
    // Something already in the lists: the new triangles index after it.
    vertices.assign(1, glm::vec3(0.0f));
    // Adds to the lists without clearing them, so indices have to be offset by the vertices
    // already present.
    capsule->AppendNavigationGeometry(vertices, triangles, boxes);
    // Between 30 and 200 triangles: enough to look round, few enough to keep the bake cheap.
    ASSERT_GT(triangles.size(), 30u * 3);
    ASSERT_LT(triangles.size(), 200u * 3);
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        // Index 0 is the point put in beforehand. A triangle that names it was written without the
        // offset.
        ASSERT_GE(triangles[i], 1);
        const glm::vec3 a = vertices[static_cast<std::size_t>(triangles[i])];
        const glm::vec3 b = vertices[static_cast<std::size_t>(triangles[i + 1])];
        const glm::vec3 c = vertices[static_cast<std::size_t>(triangles[i + 2])];
        // The cross product gives the direction the triangle faces, and the other vector runs from
        // the capsule's centre to the triangle's middle. On a convex shape a positive product
        // means outward. A triangle without area gives 0 and fails as well.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - glm::vec3(0, 5, 0)), 0.0f);
    }
    // Starts at 1 to skip the point that was there before. The rest have to lie within 1 of the
    // centre along X and within 0.5 of the axis, which runs at y = 5.
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        const glm::vec3 v = vertices[i];
        EXPECT_LE(std::abs(v.x), 1.0f + 1e-4f) << "the capsule lies along X";
        EXPECT_LE(glm::length(glm::vec2(v.y - 5.0f, v.z)), 0.5f + 1e-4f);
    }
}

TEST_F(ColliderTest, AMeshColliderCollidesAndRejectsBrokenTriangles)
{
    GameObject* floor = GameObject::Create("Floor");
    auto* mesh = floor->AddComponent<MeshCollider>();
    // Two triangles form a 10 by 10 square. The index order makes them face up: for 0, 2, 1 the
    // cross product of the edges is (0, 100, 0).
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 3, 1}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // The point is beyond the edge at x = 5 and above the plane, so it is pulled back on both
    // axes.
    ExpectNear(mesh->ClosestPoint({7, 2, 0}), {5, 0, 0});

    Rigidbody* ball = AddBody(*testing::MakeSphere("Ball", {0, 2, 0}));
    Steps(60);
    // The ball falls 1.5 m and comes to rest on the mesh with its centre one radius, 0.5, above
    // it. The 1.2 s leave time to settle.
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);

    LogCapture log;
    // Two vertices and an index of 2, one past the last.
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    EXPECT_TRUE(log.Contains("'Floor': MeshCollider triangles refers to vertex 2 of 2; the mesh is left empty"));
    EXPECT_TRUE(mesh->triangles().empty());
    // The rejected mesh doesn't leave the old one in place: the ray that hit the floor before now
    // finds nothing. The resting ball is about 1.4 m to the side and out of its way.
    EXPECT_FALSE(Physics::Raycast({1, 3, 1}, {0, -1, 0}, hit, 10, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
}

// A crate set on a 30 degree slope holds when the pair's friction is above tan 30 (0.577) and
// slides when it is below.
TEST_F(ColliderTest, FrictionCombinesByTheHigherPriorityModeAndDecidesWhetherABoxSlides)
{
    using Combine = PhysicMaterialCombine;
    struct Case {
        const char* label;
        float slope;
        Combine slopeMode;
        float crate;
        Combine crateMode;
        bool slides;
    };
    // When the modes differ, maximum wins over multiply, multiply over minimum and minimum over
    // average. The numbers are chosen so that the wrong mode would mostly show: 0.7 * 0.7 = 0.49
    // slides, while their average of 0.7 would hold.
    const Case cases[] = {
        {"average of high values", 0.9f, Combine::Average, 0.8f, Combine::Average, false},
        {"average of low values", 0.2f, Combine::Average, 0.3f, Combine::Average, true},
        {"average of both", 1.0f, Combine::Average, 0.0f, Combine::Average, true},
        {"minimum beats average", 1.0f, Combine::Average, 0.3f, Combine::Minimum, true},
        {"maximum beats minimum", 0.9f, Combine::Maximum, 0.1f, Combine::Minimum, false},
        {"multiply beats average", 1.0f, Combine::Average, 0.5f, Combine::Multiply, true},
        {"maximum beats multiply", 0.5f, Combine::Multiply, 0.9f, Combine::Maximum, false},
        {"multiply of two middles", 0.7f, Combine::Multiply, 0.7f, Combine::Average, true},
    };
    // Multiply outranks minimum: 0.9 * 0.7 = 0.63, where minimum would give 0.7.
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.9f, Combine::Minimum, 0.7f, Combine::Multiply), 0.63f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const glm::quat tilt = Quaternion::Euler(0, 0, 30);
        BoxCollider* slope = MakeBox("Slope", {0, 0, 0}, {20, 1, 4});
        slope->transform().SetRotation(tilt);
        PhysicMaterial slopeMaterial;
        // Static and dynamic friction are equal, so the outcome doesn't depend on which of them
        // applies.
        slopeMaterial.staticFriction = slopeMaterial.dynamicFriction = c.slope;
        slopeMaterial.frictionCombine = c.slopeMode;
        slope->SetMaterial(slopeMaterial);

        // The offset is turned with the slope and so runs along its normal: 0.5 for half the
        // slope's thickness plus 0.5 for half the crate. The crate starts in contact and doesn't
        // drop first.
        BoxCollider* crate = MakeBox("Crate", tilt * glm::vec3(0, 1.0f, 0));
        crate->transform().SetRotation(tilt);
        PhysicMaterial crateMaterial;
        crateMaterial.staticFriction = crateMaterial.dynamicFriction = c.crate;
        crateMaterial.frictionCombine = c.crateMode;
        crate->SetMaterial(crateMaterial);
        // Only the crate gets a body. The slope stays fixed.
        AddBody(*crate);

        const glm::vec3 start = crate->transform().position();
        Steps(100);
        const float moved = glm::distance(glm::vec3(crate->transform().position()), start);
        // 2 s are enough to tell the two apart. At a friction of 0.5 and a gravity of 9.8 the
        // crate gains about 0.66 m/s per second, which makes some 1.3 m.
        if (c.slides) EXPECT_GT(moved, 0.5f);
        else EXPECT_LT(moved, 0.05f);
        // The runtime is shared by all cases, so both objects have to be gone at once, before the
        // next pair is built in the same place.
        Object::DestroyImmediate(&slope->gameObject());
        Object::DestroyImmediate(&crate->gameObject());
    }
}

TEST_F(ColliderTest, BounceFollowsTheCombinedBounciness)
{
    // The top of the floor is at y = 0.
    BoxCollider* floor = MakeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    PhysicMaterial rubber;
    rubber.bounciness = 1.0f;
    // Maximum lets the floor's 1.0 decide alone, whatever bounciness the ball has.
    rubber.bounceCombine = PhysicMaterialCombine::Maximum;
    floor->SetMaterial(rubber);
    Rigidbody* ball = AddBody(*testing::MakeSphere("Ball", {0, 3, 0}));
    float highestAfterBounce = 0.0f;
    bool bounced = false;
    for (int i = 0; i < 120; ++i) {
        Steps(1);
        // The ball moves down until it hits, so the first upward speed marks the bounce. Heights
        // before that are left out, or the start at 3 would pass the test by itself.
        if (ball->velocity().y > 0.0f) bounced = true;
        if (bounced) highestAfterBounce = std::max(highestAfterBounce, ball->transform().position().y);
    }
    // A full bounce would return to about 3. The lower limit allows for losses in the solver.
    EXPECT_GT(highestAfterBounce, 2.0f);
}

class ColliderContentTest : public ColliderTest {
protected:
    void SetUp() override
    {
        // The base fixture sets the step length, which this override would otherwise skip.
        ColliderTest::SetUp();
        RegisterEngineComponents();
        std::filesystem::create_directories(scratch / "Scenes");
        Resources::SetRoot(scratch);
    }
    void TearDown() override { std::filesystem::remove_all(scratch); }
    // Replaces the scene file each time. The temporary stream closes at the end of the statement,
    // so a load right after it reads the whole text.
    void Write(const std::string& text) { std::ofstream(scratch / "Scenes" / "Yard.json") << text; }

    // Named after the running test, so tests run side by side in separate processes don't delete
    // each other's files.
    std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                    ("fireline-physics-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

TEST_F(ColliderContentTest, ScenesSetColliderAndRigidbodyFieldsBeforeTheyEnterTheWorld)
{
    Write(R"({"objects": [
      {"name": "Ground", "layer": 8, "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "size": [20, 1, 20],
         "material": {"staticFriction": 0.2, "dynamicFriction": 0.1, "bounciness": 0.3, "frictionCombine": 3}}]},
      {"name": "Zone", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 2, "center": [0, 1, 0]}]},
      {"name": "Soldier", "position": [0, 3, 0], "components": [
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "direction": 1, "center": [0, 0.9, 0]},
        {"type": "Rigidbody", "mass": 80, "drag": 0.5, "angularDrag": 1, "useGravity": false, "isKinematic": true,
         "interpolation": 1, "constraints": 112, "maxAngularVelocity": 3, "velocity": [1, 0, 0]}]},
      {"name": "Ramp", "components": [{"type": "MeshCollider", "enabled": false,
        "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 1]], "triangles": [0, 1, 2]}]}
    ]})");
    SceneManager::LoadScene("Yard");

    auto* ground = GameObject::Find("Ground")->GetComponent<BoxCollider>();
    EXPECT_EQ(ground->size(), Vector3(20, 1, 20));
    EXPECT_FLOAT_EQ(ground->material().staticFriction, 0.2f);
    EXPECT_FLOAT_EQ(ground->material().dynamicFriction, 0.1f);
    EXPECT_FLOAT_EQ(ground->material().bounciness, 0.3f);
    // Enums are stored as numbers in the file: 3 is Maximum here, and below 1 is Interpolate and
    // 112 is FreezeRotation.
    EXPECT_EQ(ground->material().frictionCombine, PhysicMaterialCombine::Maximum);
    auto* zone = GameObject::Find("Zone")->GetComponent<SphereCollider>();
    EXPECT_TRUE(zone->isTrigger());
    ExpectNear(zone->bounds().center, {0, 1, 0});
    EXPECT_FLOAT_EQ(zone->radius(), 2.0f);

    GameObject* soldier = GameObject::Find("Soldier");
    auto* capsule = soldier->GetComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule->height(), 1.8f);
    auto* body = soldier->GetComponent<Rigidbody>();
    // The capsule is listed before the body in the file, and still has to find it.
    EXPECT_EQ(capsule->attachedRigidbody(), body);
    EXPECT_FLOAT_EQ(body->mass(), 80.0f);
    EXPECT_FLOAT_EQ(body->drag(), 0.5f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 1.0f);
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->interpolation(), RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_FLOAT_EQ(body->maxAngularVelocity(), 3.0f);

    auto* ramp = GameObject::Find("Ramp")->GetComponent<MeshCollider>();
    EXPECT_FALSE(ramp->enabled());
    // A disabled mesh collider keeps its data. The size counts indices, three for the one
    // triangle.
    EXPECT_EQ(ramp->triangles().size(), 3u);
    RaycastHit hit;
    // The soldier stands at y = 3 with the capsule's centre 0.9 higher, so the ray at 3.9 goes
    // through its middle. No step has run since the load, so the shape has to be in the world
    // already.
    ASSERT_TRUE(Physics::Raycast({0, 3.9f, -5}, {0, 0, 1}, hit, 10, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, capsule);
    EXPECT_EQ(hit.rigidbody, body);
}

TEST_F(ColliderContentTest, BrokenPhysicsFieldsNameTheObjectAndField)
{
    struct Case {
        const char* label;
        const char* component;
        const char* message;
    };
    // Each component is raw JSON pasted into a scene with one object. The message is the fragment
    // that has to name the field at fault.
    const Case cases[] = {
        {"unknown field", R"({"type": "BoxCollider", "sise": [1, 1, 1]})", "component 'BoxCollider', field 'sise'"},
        {"wrong type", R"({"type": "Rigidbody", "mass": "heavy"})", "field 'mass': expected a number"},
        {"unknown material field", R"({"type": "SphereCollider", "material": {"grip": 1}})",
         "field 'material': unknown field 'grip'"},
        {"short vector", R"({"type": "CapsuleCollider", "center": [0, 1]})", "field 'center': expected an array of 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Write(std::string(R"({"objects": [{"name": "Prop", "components": [)") + c.component + "]}]}");
        try {
            SceneManager::LoadScene("Yard");
            // Reached only if the load didn't throw. An exception of another type isn't caught
            // here and fails the test too.
            ADD_FAILURE() << "the broken scene loaded";
        } catch (const JsonError& error) {
            // The object's name has to be in the error as well, as a component type alone wouldn't
            // tell which object to mend.
            EXPECT_NE(std::string(error.what()).find("object 'Prop'"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }

    // Values the solver can't take load, and are reported and replaced when the object wakes.
    LogCapture log;
    // These values have the right JSON type, so the reader accepts them and no exception is
    // thrown.
    Write(R"({"objects": [{"name": "Prop", "components": [
      {"type": "CapsuleCollider", "direction": 7, "radius": -1}, {"type": "Rigidbody", "mass": 0}]}]})");
    SceneManager::LoadScene("Yard");
    // Each bad value gets a message of its own with the object, the value and its replacement, so
    // one fault doesn't hide the next.
    EXPECT_TRUE(log.Contains("'Prop': CapsuleCollider direction 7 is not 0, 1 or 2 (X, Y, Z); using 1"));
    EXPECT_TRUE(log.Contains("'Prop': CapsuleCollider radius -1 is negative; using 0"));
    EXPECT_TRUE(log.Contains("'Prop': Rigidbody mass 0 must be above 0; using 1"));
}

} // namespace
} // namespace engine
