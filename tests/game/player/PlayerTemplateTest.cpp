/*
 * Loads the authored player template from the real content folder, sets it on a bare floor for one
 * simulated second and checks its components, layers, camera and weapons. The shared key-value
 * store and the content root are process-wide, so the test swaps in its own and puts the former
 * ones back at the end. The inner block destroys the runtime before that happens.
 */
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "PlayerRig.h"

#include <filesystem>

namespace game::testing {
namespace {

// The authored rig loads cleanly, carries every weapon in inventory order and stands on a floor.
TEST(PlayerTemplate, LoadsWithEveryWeaponInOrderAndStandsOnTheFloor)
{
    std::unique_ptr<engine::KeyValueStore> previousStore =
        engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
    const std::filesystem::path previousRoot = engine::Resources::root();
    engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
    RegisterGameComponents();
    {
        engine::Runtime runtime;
        // Created before the prefab is loaded, so errors from loading are collected as well.
        engine::LogCapture log;
        MakeBox("Floor", glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(40.0f, 1.0f, 40.0f));
        const engine::Prefab prefab = engine::Resources::LoadPrefab("Templates/Player/Player");
        ASSERT_TRUE(prefab);
        engine::GameObject* rig = engine::Instantiate(prefab, nullptr);
        ASSERT_NE(rig, nullptr);
        // The floor's top is at y = 0 and the rig comes to rest at 1.0, so it starts 0.05 above
        // its standing height.
        rig->transform().SetPosition(glm::vec3(0.0f, 1.05f, 0.0f));
        runtime.RunFor(1.0f);

        EXPECT_EQ(rig->layer(), 8);
        EXPECT_TRUE(rig->CompareTag("Player"));
        auto* walker = rig->GetComponent<FPSRigidBodyWalker>();
        ASSERT_NE(walker, nullptr);
        EXPECT_NE(walker->body(), nullptr);
        EXPECT_NE(walker->capsule(), nullptr);
        EXPECT_TRUE(walker->grounded);
        EXPECT_NEAR(rig->transform().position().y, 1.0f, 0.05f);
        ASSERT_NE(engine::Camera::main(), nullptr);
        // Compares addresses: the main camera must be the very object the mouse look turns.
        EXPECT_EQ(&engine::Camera::main()->transform(), &rig->GetComponent<SmoothMouseLook>()->View());

        engine::GameObject* hitVolume = engine::GameObject::Find("Player/HitVolume");
        ASSERT_NE(hitVolume, nullptr);
        EXPECT_EQ(hitVolume->layer(), 11);

        std::vector<WeaponBehavior*> weapons = rig->GetComponentsInChildren<WeaponBehavior>(true);
        ASSERT_EQ(weapons.size(), 16u);
        for (std::size_t i = 0; i < weapons.size(); ++i) EXPECT_EQ(weapons[i]->weaponNumber, static_cast<int>(i));
        for (const std::string& error : log.errors()) ADD_FAILURE() << error;
    }
    engine::Resources::SetRoot(previousRoot);
    engine::KeyValueStore::InstallShared(std::move(previousStore));
}

} // namespace
} // namespace game::testing
