/*
 * Checks how MeshRenderer shares and copies materials, how its bounds follow shape and transform,
 * and how Mesh reads geometry from JSON. The material tests compare addresses as well as values,
 * because the point is which renderers hold the same Material. The mesh tests write small files
 * into scratch content and load them by resource path without the extension. A missing mesh gives
 * null, whereas a malformed one throws a JsonError that says where the problem is.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/Instantiate.h"
#include "engine/data/JsonError.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "support/ScratchContent.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class MeshRendererTest : public ::testing::Test {
protected:
    // Runs once per test, so registering the same components again in one process has to be
    // harmless. The runtime member is already constructed when this body runs.
    MeshRendererTest() { RegisterEngineComponents(); }

    // The pointer is taken by value, so a caller that passes its own variable keeps a share and
    // can still inspect the material afterwards.
    MeshRenderer& MakeRenderer(const char* name, std::shared_ptr<Material> material)
    {
        auto* renderer = GameObject::Create(name)->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(std::move(material));
        return *renderer;
    }

    Runtime runtime;
};

TEST_F(MeshRendererTest, MaterialGivesARendererItsOwnCopyWhileSharedMaterialIsShared)
{
    auto crate = std::make_shared<Material>("Crate");
    crate->SetColor("_Color", Color::green);
    crate->SetFloat("_Glossiness", 0.25f);
    MeshRenderer& painted = MakeRenderer("Painted", crate);
    MeshRenderer& plain = MakeRenderer("Plain", crate);

    // The first call to material() copies the crate and puts the copy in the renderer's slot;
    // later calls return that copy. Painting it red must leave the crate, and the other renderer
    // using it, green.
    Material& own = painted.material();
    own.SetColor("_Color", Color::red);
    EXPECT_NE(&own, crate.get());
    EXPECT_EQ(&painted.material(), &own) << "the copy is made once";
    EXPECT_EQ(painted.sharedMaterial(), &own) << "the copy takes the shared material's place";
    EXPECT_EQ(own.GetFloat("_Glossiness"), 0.25f) << "the copy starts with every property";
    EXPECT_EQ(crate->color(), Color::green);
    EXPECT_EQ(plain.sharedMaterial(), crate.get());

    // Changing the shared material shows on every renderer that still shares it.
    plain.sharedMaterial()->SetColor("_TintColor", Color::blue);
    EXPECT_EQ(crate->GetColor("_TintColor"), Color::blue);
    // The copy was made before _TintColor was set on the crate, and later changes to the original
    // do not reach it.
    EXPECT_FALSE(own.HasProperty("_TintColor"));

    // A copy of the object shares the copied material until it asks for its own.
    MeshRenderer* clone = Instantiate(painted);
    EXPECT_EQ(clone->sharedMaterial(), &own);
    // Having its own copy does not carry over to a clone: the clone starts by sharing, and its
    // first material() call copies again, from the red material.
    EXPECT_NE(&clone->material(), &own);
    EXPECT_EQ(clone->material().color(), Color::red);
}

TEST_F(MeshRendererTest, ARendererWithoutMaterialsGetsAWhiteOneOnFirstUse)
{
    auto* renderer = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
    // Has to come before material(), which fills the empty slot; sharedMaterial() alone creates
    // nothing.
    EXPECT_EQ(renderer->sharedMaterial(), nullptr);
    EXPECT_EQ(renderer->material().color(), Color::white);
    EXPECT_EQ(renderer->sharedMaterial(), &renderer->material());
}

TEST_F(MeshRendererTest, MaterialPropertiesAreFoundByNameAndAbsentOnesReadAsZero)
{
    Material material;
    material.SetColor("_EmissionColor", Color(1, 0.5f, 0, 1));
    material.SetFloat("_Cutoff", 0.3f);
    material.SetTexture("_MainTex", "Textures/Rust");
    // Setting a name again replaces its value, so 0.4 is read back and not 0.3.
    material.SetFloat("_Cutoff", 0.4f);
    for (const char* present : {"_EmissionColor", "_Cutoff", "_MainTex"}) EXPECT_TRUE(material.HasProperty(present)) << present;
    EXPECT_FALSE(material.HasProperty("_Color"));
    EXPECT_EQ(material.GetFloat("_Cutoff"), 0.4f);
    EXPECT_EQ(material.GetTexture("_MainTex"), "Textures/Rust");
    // An absent colour reads as clear, with alpha 0 as well, not as white; HasProperty is the way
    // to tell it from a stored clear.
    EXPECT_EQ(material.GetColor("_Color"), Color::clear);
    EXPECT_EQ(material.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(material.GetTexture("_BumpMap"), "");
}

TEST_F(MeshRendererTest, BoundsFollowTheShapeAndTheTransform)
{
    // Bounds are world boxes along the axes, so turning a shape changes them. A cube scaled to 4
    // by 1 by 2 and turned 90 degrees about Y swaps its x and z sizes to give 2 by 1 by 4, and a
    // unit cube turned 45 degrees widens to the square root of 2. A plane is 10 units a side
    // before scaling, so scale 2 gives 20. With no shape, the box has zero size at the object's
    // position.
    const struct {
        const char* label;
        PrimitiveType primitive;
        Vector3 position, euler, scale;
        Vector3 center, size;
    } cases[] = {
        {"unit cube", PrimitiveType::Cube, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}},
        {"stretched cube turned a quarter", PrimitiveType::Cube, {1, 2, 3}, {0, 90, 0}, {4, 1, 2}, {1, 2, 3}, {2, 1, 4}},
        {"cube turned an eighth", PrimitiveType::Cube, {0, 0, 0}, {0, 45, 0}, {1, 1, 1}, {0, 0, 0}, {1.41421f, 1, 1.41421f}},
        {"capsule", PrimitiveType::Capsule, {0, 1, 0}, {0, 0, 0}, {1, 1, 1}, {0, 1, 0}, {1, 2, 1}},
        {"plane", PrimitiveType::Plane, {0, 0, 0}, {0, 0, 0}, {2, 1, 2}, {0, 0, 0}, {20, 0, 20}},
        {"quad laid flat", PrimitiveType::Quad, {0, 0, 0}, {90, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 0, 1}},
        {"nothing", PrimitiveType::None, {5, 0, 0}, {0, 0, 0}, {1, 1, 1}, {5, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        GameObject* object = GameObject::Create(c.label);
        object->transform().SetPosition(c.position);
        object->transform().SetEulerAngles(c.euler);
        object->transform().SetLocalScale(c.scale);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->primitive = c.primitive;
        ExpectNear(renderer->bounds().center, c.center);
        ExpectNear(renderer->bounds().size(), c.size);
    }
}

TEST_F(MeshRendererTest, AMeshResourceGivesItsGeometryAndBounds)
{
    ScratchContent content;
    // The vertices span (0, 0, 0) to (2, 1, 3), so moving the object 10 along x must give bounds
    // from (10, 0, 0) to (12, 1, 3).
    content.Write("Meshes/Wedge.json", R"({"vertices": [[0, 0, 0], [2, 0, 0], [0, 1, 0], [0, 0, 3]],
        "normals": [[0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 1, 0]], "triangles": [0, 2, 1, 0, 1, 3]})");
    const auto mesh = Mesh::Load("Meshes/Wedge");
    // Stops the test here on null, since the following lines dereference the mesh.
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "Wedge");
    EXPECT_EQ(mesh->triangles.size(), 6u);
    // Compares the pointers, not the contents, so a second load that built an equal mesh would
    // fail.
    EXPECT_EQ(Mesh::Load("Meshes/Wedge"), mesh) << "loaded once and shared";
    EXPECT_EQ(Mesh::Load("Meshes/Nothing"), nullptr);

    auto* renderer = GameObject::Create("Wedge")->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->transform().SetPosition({10, 0, 0});
    ExpectNear(renderer->bounds().min(), {10, 0, 0});
    ExpectNear(renderer->bounds().max(), {12, 1, 3});
}

TEST_F(MeshRendererTest, AMalformedMeshNamesTheFileAndField)
{
    // Each message is only part of the expected error text. Positions are line and column counted
    // from 1: in the first case column 61 is the offending 3 itself, not the start of the array.
    // In the last case the text is 13 characters long, so 1:14 points just past its end.
    const struct {
        const char* label;
        const char* text;
        const char* message;
    } cases[] = {
        {"index past the vertices", R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 1, 3]})",
         "Meshes/Bad.json:1:61: field 'triangles': index 3 is outside the 3 vertices"},
        {"a partial triangle", R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 1]})",
         "field 'triangles': 2 indices do not make whole triangles"},
        {"normals do not match", R"({"vertices": [[0,0,0]], "normals": []})", "field 'normals': 0 normals for 1 vertices"},
        {"a vertex of two numbers", R"({"vertices": [[0,0]]})", "field 'vertices': expected an array of 3 numbers"},
        {"an unknown key", R"({"verts": []})", "unknown mesh key 'verts'"},
        {"not JSON", R"({"vertices": )", "Meshes/Bad.json:1:14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchContent content;
        content.Write("Meshes/Bad.json", c.text);
        try {
            Mesh::Load("Meshes/Bad");
            // Reached only when nothing was thrown; it records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "the mesh loaded";
        } catch (const JsonError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace engine
