/*
 * Builds the small world in which the player tests run and offers helpers to drive it. SetUp swaps
 * in an empty in-memory store, resets shared game state, then assembles floor, body, camera and
 * weapon mount and runs one frame. A test then feeds input, advances the runtime and reads the
 * components through the fixture's pointers; those that need a gun call GiveWeapon first. TearDown
 * releases the inputs and puts the earlier store back, since both outlive a single test.
 */
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/effects/WeaponEffects.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/InputControl.h"
#include "game/player/Ironsights.h"
#include "game/player/SmoothMouseLook.h"
#include "game/progression/TalentLoader.h"
#include "game/progression/equip.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"
#include "game/weapons/WeaponPivot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::testing {

// The position is the box's centre and the size its full extent. Callers run
// Physics::SyncTransforms after placing boxes, before they rely on them. The returned collider
// belongs to its game object, so remove the object to remove the box.
inline engine::BoxCollider* MakeBox(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                                    bool trigger = false)
{
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().SetPosition(position);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
}

// A 40 x 40 floor whose top is at height 0 and the player standing on it at the origin, looking
// down +z: body capsule, camera with the look, aiming and view components. Everything runs on the
// engine's fixed frame time with a seeded random stream.
class PlayerRigTest : public ::testing::Test {
protected:
    static constexpr float kFrame = engine::Runtime::kHeadlessFrameTime;

    void SetUp() override
    {
        // Installed before any component exists, so none of them can read settings left by an
        // earlier test. The store it replaces is kept for TearDown.
        previousStore = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        engine::Random::InitState(1234);
        RegisterGameComponents();
        // Equipment and talents are reached through static accessors and so carry over between
        // tests; without this reset, one test's unlocks could change another's numbers.
        equip::Equips().clear();
        for (TalentData& talent : TalentLoader::Talents()) talent.Unlock = false;

        floor = MakeBox("Floor", glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(40.0f, 1.0f, 40.0f));

        engine::GameObject* bodyObject = engine::GameObject::Create("Player");
        bodyObject->SetLayer(8);
        bodyObject->SetTag("Player");
        // Slightly above the resting height of 1, so the body starts clear of the floor and drops
        // 0.02 onto it. Tests that need firm ground run some frames first.
        bodyObject->transform().SetPosition(glm::vec3(0.0f, 1.02f, 0.0f));
        capsule = bodyObject->AddComponent<engine::CapsuleCollider>();
        body = bodyObject->AddComponent<engine::Rigidbody>();
        body->SetMass(80.0f);
        player = bodyObject->AddComponent<FPSPlayer>();
        walker = bodyObject->AddComponent<FPSRigidBodyWalker>();
        input = bodyObject->AddComponent<InputControl>();
        look = bodyObject->AddComponent<SmoothMouseLook>();
        ironsights = bodyObject->AddComponent<Ironsights>();
        bodyObject->AddComponent<WeaponEffects>();

        // The parent chain is body, camera, weapon root, pivot, rifle, so moving or turning the
        // body carries all of them along. Camera heights in the tests are local to the body's
        // centre.
        camera = engine::GameObject::Create("Camera", &bodyObject->transform());
        camera->SetTag("MainCamera");
        camera->transform().SetLocalPosition(glm::vec3(0.0f, 0.9f, 0.0f));
        mainCamera = camera->AddComponent<engine::Camera>();
        cameraControl = camera->AddComponent<CameraControl>();
        look->playerCamera = &camera->transform();
        engine::GameObject* weaponCameraObject = engine::GameObject::Create("WeaponCamera", &camera->transform());
        ironsights->weaponCamera = weaponCameraObject->AddComponent<engine::Camera>();

        engine::GameObject* root = engine::GameObject::Create("WeaponRoot", &camera->transform());
        inventory = root->AddComponent<PlayerWeapons>();
        for (int i = 0; i < 3; ++i) root->AddComponent<engine::AudioSource>()->playOnAwake = false;
        pivot = engine::GameObject::Create("WeaponPivot", &root->transform());
        weaponMotion = pivot->AddComponent<WeaponPivot>();
        engine::Physics::SyncTransforms();
        // Gives the components their first frame before the test body touches them.
        runtime.Tick();
    }

    void TearDown() override
    {
        // The input feed is static, so a button still held here would be down when the next test
        // starts.
        for (const char* button : {InputControl::kFireButton, InputControl::kZoomButton, InputControl::kCrouchButton,
                                   InputControl::kReloadButton, InputControl::kJumpButton, InputControl::kForwardButton})
            engine::InputFeed::SetButton(button, false);
        engine::InputFeed::SetJoystick(InputControl::kMoveJoystick, glm::vec2(0.0f));
        engine::KeyValueStore::InstallShared(std::move(previousStore));
    }

    static std::shared_ptr<const engine::AudioClip> Clip()
    {
        // One second of silence, 48000 samples at 48000 Hz, made on first use and shared by all
        // later callers.
        static const auto clip =
            std::make_shared<const engine::AudioClip>("click", 1, 48000, std::vector<float>(48000, 0.0f));
        return clip;
    }

    // A held rifle with a full magazine and a reserve, ready to fire.
    WeaponBehavior& GiveWeapon()
    {
        engine::GameObject* object = engine::GameObject::Create("Rifle", &pivot->transform());
        weapon = object->AddComponent<WeaponBehavior>();
        // The weapon's number and the inventory's current weapon must agree for the rifle to be
        // the one in hand.
        weapon->weaponNumber = 1;
        inventory->currentWeapon = 1;
        player->WeaponBehaviorComponent = weapon;
        weapon->bulletsPerClip = 30;
        weapon->bulletsLeft = 30;
        weapon->bulletsToReload = 30;
        weapon->ammo = 90;
        weapon->maxAmmo = 90;
        weapon->fireSnd = weapon->noammoSnd = weapon->reloadSnd = weapon->reloadLastSnd = Clip();
        // The new component gets a frame before InitializeWeapon is called, as the rest of the rig
        // did in SetUp.
        runtime.Tick();
        weapon->InitializeWeapon();
        return *weapon;
    }

    // One frame down and one frame up, so two calls in a row count as two separate presses. Checks
    // after it see the state two frames after the start.
    void Press(const char* button)
    {
        engine::InputFeed::SetButton(button, true);
        runtime.Tick();
        engine::InputFeed::SetButton(button, false);
        runtime.Tick();
    }

    // Runs until the walker stands on the floor again, at most `seconds`.
    void RunUntilLanded(float seconds = 5.0f)
    {
        // The first 0.1 s never ends the loop: right after a jump or a move of the body, the
        // walker may still report the ground it has left. Running out of time is not reported, so
        // callers that depend on the landing assert grounded themselves.
        for (float t = 0.0f; t < seconds && !(walker->grounded && !walker->falling && t > 0.1f); t += kFrame)
            runtime.Tick();
    }

    glm::vec3 Position() const { return body->transform().position(); }
    float HorizontalSpeed() const
    {
        // Height is left out, so falling or jumping does not count as walking speed.
        const glm::vec3 velocity = body->velocity();
        return glm::length(glm::vec2(velocity.x, velocity.z));
    }

    std::unique_ptr<engine::KeyValueStore> previousStore;
    engine::Runtime runtime;
    // These pointers do not own what they point to. SetUp fills them, except weapon, which stays
    // null until GiveWeapon.
    engine::BoxCollider* floor = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    engine::Rigidbody* body = nullptr;
    FPSPlayer* player = nullptr;
    FPSRigidBodyWalker* walker = nullptr;
    InputControl* input = nullptr;
    SmoothMouseLook* look = nullptr;
    Ironsights* ironsights = nullptr;
    engine::GameObject* camera = nullptr;
    engine::Camera* mainCamera = nullptr;
    CameraControl* cameraControl = nullptr;
    PlayerWeapons* inventory = nullptr;
    engine::GameObject* pivot = nullptr;
    WeaponPivot* weaponMotion = nullptr;
    WeaponBehavior* weapon = nullptr;
};

} // namespace game::testing
