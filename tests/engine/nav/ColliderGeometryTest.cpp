/*
 * Builds a navigation mesh from live colliders and judges what counted as geometry by the length
 * of one path across the floor. The straight way from x = -8 to x = 8 is 16 m, so a length near 16
 * means the middle box was left out, and one above 18 means the path went round it. The fixture
 * sets up floor, box and settings in the active scene, and each measurement builds the mesh again.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A 30 x 30 m floor with one box in the middle, built the way a scene file builds it.
class ColliderGeometryTest : public ::testing::Test {
protected:
    BoxCollider* AddBox(const char* name, glm::vec3 center, glm::vec3 size)
    {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition(center);
        auto* box = object->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }

    // The length of the path across the floor, through where the middle box stands.
    float PathLengthAcross()
    {
        // Built anew on each call, so that collider changes since the last measurement count.
        runtime.GetOrAddSubsystem<NavigationSystem>().BuildFor(runtime.activeScene());
        NavMeshPath path;
        EXPECT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
        float length = 0.0f;
        for (std::size_t i = 1; i < path.corners.size(); ++i)
            length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
        return length;
    }

    // Members are initialised in the order they are declared, so the runtime has to come before
    // the objects created below.
    Runtime runtime;
    GameObject* level = [] {
        GameObject* object = GameObject::Create("Level");
        object->AddComponent<NavMeshSettings>();
        return object;
    }();
    // Centred at y = -0.5 and 1 m thick, so its top is at y = 0, where the paths are asked for.
    BoxCollider* floor = AddBox("Floor", {0, -0.5f, 0}, {30, 1, 30});
    // Spans z from -6 to 6. Going round one end takes at least two legs of sqrt(8 * 8 + 6 * 6) =
    // 10 m, 20 m in all.
    BoxCollider* middle = AddBox("Middle", {0, 1, 0}, {1, 2, 12});
};

TEST_F(ColliderGeometryTest, StaticCollidersMakeTheMeshAndSolidOnesStandInTheWay)
{
    EXPECT_GT(PathLengthAcross(), 18.0f) << "the path goes round the box";
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 5}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.2f);
}

TEST_F(ColliderGeometryTest, MovingBodiesTriggersAndMaskedLayersAreNotGeometry)
{
    const struct {
        const char* label;
        void (*change)(BoxCollider&);
    } cases[] = {
        {"a trigger", [](BoxCollider& box) { box.SetIsTrigger(true); }},
        {"a moving body", [](BoxCollider& box) { box.gameObject().AddComponent<Rigidbody>()->SetUseGravity(false); }},
        {"a disabled collider", [](BoxCollider& box) { box.SetEnabled(false); }},
        {"a layer outside the mask", [](BoxCollider& box) { box.gameObject().SetLayer(13); }},
    };
    level->GetComponent<NavMeshSettings>()->layerMask = ~(1 << 13);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        BoxCollider* box = AddBox("Crate", {0, 1, 0}, {1, 2, 12});
        // The box before has to go at once: left standing, it would block the way and hide the
        // effect of the change.
        Object::DestroyImmediate(&middle->gameObject());
        middle = box;
        testCase.change(*box);
        EXPECT_NEAR(PathLengthAcross(), 16.0f, 0.5f) << "the path runs straight through";
    }
}

} // namespace
} // namespace engine
