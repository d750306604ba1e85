/*
 * Checks what an arrow does after it strikes a prop: it sticks as collectable ammunition, and it
 * drops when the prop loses its collider or breaks. The fixture builds an inactive arrow template,
 * a pool with one copy of it and a crate in the line of fire, then runs one frame. Each test takes
 * its arrow from the pool through Shoot, advances the runtime and reads the state of arrow and
 * crate.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/effects/ArrowObject.h"
#include "game/effects/BreakableObject.h"
#include "game/effects/PelObjectPool.h"
#include "game/pickups/AmmoPickup.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

constexpr int kArrowIndex = 1;

// Arrows from pool index 1 shot along +z at a crate 5 units ahead.
class ArrowObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // InstallShared hands back the store it replaces; it is kept so that TearDown can
        // reinstall it after the test.
        previousStore = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        RegisterGameComponents();
        engine::GameObject* original = engine::GameObject::Create("Arrow");
        original->SetActive(false);
        original->AddComponent<engine::BoxCollider>();
        original->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        engine::GameObject::Create("Mesh", &original->transform())->AddComponent<engine::MeshRenderer>();
        original->AddComponent<AmmoPickup>()->objectPoolIndex = kArrowIndex;
        auto* arrow = original->AddComponent<ArrowObject>();
        arrow->objectPoolIndex = kArrowIndex;
        arrow->velFactor = 0.0f;
        pool = engine::GameObject::Create("Pool")->AddComponent<PelObjectPool>();
        pool->objRegistry.resize(kArrowIndex + 1);
        pool->objRegistry[kArrowIndex].poolObject = original;
        pool->objRegistry[kArrowIndex].poolSize = 1;

        crate = engine::GameObject::Create("Crate");
        crate->transform().SetPosition(glm::vec3(0.0f, 0.0f, 5.0f));
        crate->transform().SetLocalScale(glm::vec3(2.0f, 2.0f, 1.0f));
        crate->AddComponent<engine::BoxCollider>();
        breakable = crate->AddComponent<BreakableObject>();
        runtime.Tick();
    }
    void TearDown() override { engine::KeyValueStore::InstallShared(std::move(previousStore)); }

    ArrowObject& Shoot()
    {
        engine::GameObject* object = pool->SpawnPooledObj(kArrowIndex, glm::vec3(0.0f), engine::Quaternion::identity);
        auto& arrow = *object->GetComponent<ArrowObject>();
        arrow.InitializeProjectile();
        // Set after InitializeProjectile so that this speed is the one that counts: at 20 units a
        // second the crate's centre, 5 units away, is 0.25 s off, well inside the 0.5 s and 1 s
        // runs of the tests.
        arrow.myRigidbody->SetVelocity(glm::vec3(0.0f, 0.0f, 20.0f));
        return arrow;
    }

    std::unique_ptr<engine::KeyValueStore> previousStore;
    engine::Runtime runtime;
    PelObjectPool* pool = nullptr;
    engine::GameObject* crate = nullptr;
    BreakableObject* breakable = nullptr;
};

// In flight the arrow can't be collected; stuck, it is ammunition; when what holds it loses its
// collider, it drops.
TEST_F(ArrowObjectTest, AStuckArrowIsAPickupAndDropsWhenItsHoldGoes)
{
    ArrowObject& arrow = Shoot();
    EXPECT_FALSE(arrow.AmmoPickupComponent->enabled());
    runtime.RunFor(0.5f);
    ASSERT_TRUE(arrow.hit);
    EXPECT_FLOAT_EQ(breakable->hitPoints, 100.0f);
    EXPECT_TRUE(arrow.CompareTag("Usable"));
    EXPECT_TRUE(arrow.AmmoPickupComponent->enabled());
    EXPECT_TRUE(arrow.myRigidbody->isKinematic());
    EXPECT_TRUE(arrow.transform().IsChildOf(crate->transform()));
    // The crate is scaled by 2 in x, so a child with local scale 1 would measure 2 here.
    EXPECT_NEAR(glm::vec3(arrow.transform().lossyScale()).x, 1.0f, 1e-4f) << "the crate's scale does not stretch it";

    crate->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    runtime.Tick();
    EXPECT_TRUE(arrow.falling);
    EXPECT_FALSE(arrow.myRigidbody->isKinematic());
    EXPECT_FALSE(arrow.transform().IsChildOf(crate->transform()));
}

// A prop that breaks lets its arrows drop instead of taking them with it.
TEST_F(ArrowObjectTest, ABrokenPropReleasesItsArrows)
{
    // Low enough for one arrow to break the crate, which in the test above ends with 100 points
    // and survives.
    breakable->hitPoints = 40.0f;
    ArrowObject& arrow = Shoot();
    // Objects may be destroyed during the run; a Ref then tests false, whereas a raw pointer would
    // dangle. The arrow is read again only after its handle has been asserted.
    const engine::Ref<ArrowObject> handle = &arrow;
    const engine::Ref<engine::GameObject> crateHandle = crate;
    runtime.RunFor(1.0f);
    EXPECT_FALSE(crateHandle);
    ASSERT_TRUE(handle);
    EXPECT_TRUE(arrow.falling);
}

} // namespace
} // namespace game::testing
