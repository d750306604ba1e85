#include "game/weapons/WeaponScene.h"

#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/PelObjectPool.h"
#include "game/effects/ShellEjection.h"

#include <filesystem>

namespace game::testing {
namespace {

constexpr int kShellIndex = 3;

// A pool that hands out copies of `shell` at the weapons' shell index.
PelObjectPool* ShellPool(engine::GameObject* shell, int size)
{
    auto* pool = engine::GameObject::Create("Pool")->AddComponent<PelObjectPool>();
    pool->objRegistry.resize(kShellIndex + 1);
    pool->objRegistry[kShellIndex].poolObject = shell;
    pool->objRegistry[kShellIndex].poolSize = size;
    return pool;
}

engine::ParticleSystem* Smoke(engine::Transform& parent, const char* name)
{
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    object->SetActive(false);
    auto* smoke = object->AddComponent<engine::ParticleSystem>();
    smoke->main.playOnAwake = false;
    smoke->main.startLifetime = 10.0f;
    smoke->emission.rateOverTime = 10.0f;
    object->SetActive(true);
    return smoke;
}

// Barrel smoke rises after a burst: it starts 0.45 s after the shot that raised it and emits every
// frame for its configured duration.
TEST_F(WeaponTest, BarrelSmokeEmitsForItsConfiguredDuration)
{
    engine::ParticleSystem* smoke = nullptr;
    MakeWeapon(1, [&](WeaponBehavior& w) {
        w.muzzleFlash = engine::GameObject::Create("Flash", &w.transform())->AddComponent<engine::MeshRenderer>();
        smoke = Smoke(w.transform(), "BarrelSmoke");
        w.barrelSmokeParticles = &smoke->gameObject();
        w.barrelSmokeShots = 3;
        w.barrelSmokeDuration = 0.35f;
        w.useMuzzleSmoke = false;
    });
    Settle();
    HoldFire(true);
    for (int frame = 0; frame < 120 && !weapon->barrelSmokeActive; ++frame) runtime.Tick();
    HoldFire(false);
    ASSERT_TRUE(weapon->barrelSmokeActive);
    const float raised = weapon->shootStartTime;
    const auto runUntil = [&](float sinceRaised) { runtime.RunFor(raised + sinceRaised - engine::Time::time()); };

    runUntil(0.4f);
    EXPECT_EQ(smoke->particleCount(), 0);
    runUntil(0.6f);
    EXPECT_GT(smoke->particleCount(), 0);
    runUntil(0.9f);
    const int emitted = smoke->particleCount();
    EXPECT_NEAR(emitted, 0.35f / kFrame * 10.0f, 25.0f) << "ten a frame for 0.35 s";
    runUntil(1.5f);
    EXPECT_EQ(smoke->particleCount(), emitted);
    EXPECT_FALSE(weapon->barrelSmokeActive);
}

// A shell comes from the weapon's pool index at the eject point, is pushed out, and goes back to
// the pool after the weapon's shell duration.
TEST_F(WeaponTest, ShellsAreEjectedFromThePoolAndReturnAfterTheirDuration)
{
    engine::GameObject* shell = engine::GameObject::Create("Shell");
    shell->SetActive(false);
    shell->AddComponent<engine::SphereCollider>()->SetRadius(0.01f);
    shell->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    shell->AddComponent<ShellEjection>();
    PelObjectPool* pool = ShellPool(shell, 2);
    MakeWeapon(1, [](WeaponBehavior& w) {
        w.muzzleFlash = engine::GameObject::Create("Flash", &w.transform())->AddComponent<engine::MeshRenderer>();
        engine::GameObject* eject = engine::GameObject::Create("Eject", &w.transform());
        eject->transform().SetLocalPosition(glm::vec3(0.1f, 0.0f, 0.3f));
        w.shellEjectPosition = &eject->transform();
        w.spawnShell = true;
        w.shellRBPoolIndex = kShellIndex;
        w.shellDuration = 2;
        w.semiAuto = true;
    });
    Settle();
    ASSERT_EQ(ShotsWhileHeld(2 * kFrame), 1);
    HoldFire(false);
    engine::GameObject* ejected = pool->objRegistry[kShellIndex].pooledObjs[0].get();
    ASSERT_TRUE(ejected->activeSelf());
    auto* life = ejected->GetComponent<ShellEjection>();
    EXPECT_EQ(life->WeaponBehaviorComponent.get(), weapon);
    EXPECT_EQ(life->shellPoolIndex, kShellIndex);
    EXPECT_FLOAT_EQ(life->shellRemovalTime, life->startTime + 2.0f);
    runtime.RunFor(0.1f);
    EXPECT_GT(glm::length(glm::vec3(ejected->GetComponent<engine::Rigidbody>()->velocity())), 0.0f);
    EXPECT_FALSE(life->parentState) << "released from the weapon";
    runtime.RunFor(2.0f);
    EXPECT_FALSE(ejected->activeSelf());
}

// A shell that has come to rest on the floor is held where it lies until it goes back to the
// pool; handed out again, it flies as a fresh shell does.
TEST_F(WeaponTest, AShellIsHeldWhereItCameToRestAndFliesAgainWhenReused)
{
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    engine::GameObject* shell = engine::GameObject::Create("Shell");
    shell->SetActive(false);
    auto* capsule = shell->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.006f);
    capsule->SetHeight(0.03f);
    shell->AddComponent<engine::Rigidbody>()->SetMass(0.02f);
    shell->AddComponent<ShellEjection>();
    PelObjectPool* pool = ShellPool(shell, 1);
    MakeWeapon(1, [](WeaponBehavior& w) {
        w.muzzleFlash = engine::GameObject::Create("Flash", &w.transform())->AddComponent<engine::MeshRenderer>();
        w.shellEjectPosition = &engine::GameObject::Create("Eject", &w.transform())->transform();
        w.spawnShell = true;
        w.shellRBPoolIndex = kShellIndex;
        w.shellDuration = 4;
        w.semiAuto = true;
    });
    Settle();
    ASSERT_EQ(ShotsWhileHeld(2 * kFrame), 1);
    HoldFire(false);
    engine::GameObject* ejected = pool->objRegistry[kShellIndex].pooledObjs[0].get();
    auto* body = ejected->GetComponent<engine::Rigidbody>();
    runtime.RunFor(0.2f);
    EXPECT_FALSE(body->isKinematic()) << "still flying";
    runtime.RunFor(3.0f);
    ASSERT_TRUE(ejected->activeSelf());
    ASSERT_TRUE(body->isKinematic()) << "at rest on the floor";
    const glm::vec3 lying = ejected->transform().position();
    EXPECT_NEAR(lying.y, 0.006f, 0.006f) << "on the floor, not in the air";
    runtime.RunFor(0.5f);
    EXPECT_EQ(glm::vec3(ejected->transform().position()), lying);

    runtime.RunFor(1.0f);
    ASSERT_FALSE(ejected->activeSelf()) << "back in the pool";
    ASSERT_EQ(ShotsWhileHeld(2 * kFrame), 1);
    HoldFire(false);
    ASSERT_TRUE(ejected->activeSelf());
    EXPECT_FALSE(body->isKinematic());
    runtime.RunFor(0.1f);
    EXPECT_GT(glm::length(glm::vec3(body->velocity())), 0.0f) << "pushed out again";
}

// The weapons' eject push is made for the game's shell: it leaves the gun at a few metres a second
// and drops beside the player, instead of flying metres high across the room.
TEST_F(WeaponTest, TheGamesShellLeavesTheGunAtAFewMetresASecond)
{
    const std::filesystem::path previousRoot = engine::Resources::root();
    engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
    const engine::Prefab prefab = engine::Resources::LoadPrefab("Templates/Effects/Shell");
    engine::GameObject* shell = prefab ? engine::Instantiate(prefab) : nullptr;
    engine::Resources::SetRoot(previousRoot);
    ASSERT_TRUE(shell);
    shell->SetActive(false);
    PelObjectPool* pool = ShellPool(shell, 1);
    MakeWeapon(1, [](WeaponBehavior& w) {
        w.shellEjectPosition = &engine::GameObject::Create("Eject", &w.transform())->transform();
        w.spawnShell = true;
        w.shellRBPoolIndex = kShellIndex;
        w.semiAuto = true;
    });
    Settle();
    ASSERT_EQ(ShotsWhileHeld(kFrame), 1);
    const engine::GameObject* ejected = pool->objRegistry[kShellIndex].pooledObjs[0].get();
    const float speed = glm::length(glm::vec3(ejected->GetComponent<engine::Rigidbody>()->velocity()));
    EXPECT_GT(speed, 1.0f);
    EXPECT_LT(speed, 5.0f);
}

// Shells are for the eye: the game's shell bounces off the world but never touches the player's
// body or hit volume (it would shove the player and sway the match) nor other shells.
TEST_F(WeaponTest, TheGamesShellsNeverTouchThePlayerOrEachOther)
{
    const std::filesystem::path previousRoot = engine::Resources::root();
    engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
    const engine::Prefab prefab = engine::Resources::LoadPrefab("Templates/Effects/Shell");
    const int layer = prefab ? engine::Instantiate(prefab)->layer() : -1;
    engine::Resources::SetRoot(previousRoot);
    ASSERT_TRUE(prefab);
    Settle();
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(8, layer)) << "the player's body";
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(11, layer)) << "the player's hit volume";
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(layer, layer));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(0, layer)) << "it still lands on the floor";
}

} // namespace
} // namespace game::testing
