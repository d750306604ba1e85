/*
 * Builds a small headless scene for weapon tests and provides the helpers that drive it. SetUp
 * isolates the shared state and creates the player, camera and weapon root; a test then calls
 * MakeWeapon, places targets, lets time pass with Settle and fires through ShotsWhileHeld. The
 * runtime member moves everything forward, one fixed tick at a time. Effects go to a counting
 * component on the player, so results can be read as plain numbers. MakeWeapon has to come before
 * any firing, since the shot counter reads the weapon it stores.
 */
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/archive/ArchiveData.h"
#include "game/effects/WeaponEffects.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/InputControl.h"
#include "game/player/Ironsights.h"
#include "game/player/SmoothMouseLook.h"
#include "game/progression/TalentLoader.h"
#include "game/progression/equip.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::testing {

// Counts the effects a shot asks for, so tests can see impacts without any effect content.
class CountingEffects : public WeaponEffects {
public:
    // Nothing resets these counters, so they hold totals since SetUp. A test that fires more than
    // once has to compare readings.
    int impacts = 0;
    int marks = 0;
    int tracers = 0;
    bool ImpactEffects(engine::Collider*, const glm::vec3&, bool, bool, const glm::vec3&) override
    {
        ++impacts;
        return true;
    }
    void BulletMarks(const engine::RaycastHit&, bool) override { ++marks; }
    void BulletTracers(const glm::vec3&, const glm::vec3&, float, float, bool) override { ++tracers; }
};

// The player with its camera, the weapon root with its three sound sources, the pivot and one
// weapon looking down +z from (0, 1, 0); targets are boxes placed ahead. Everything runs on the
// engine's fixed frame time with a seeded random stream, and with no equipment or talents.
class WeaponTest : public ::testing::Test {
protected:
    // The length of one tick. Giving times as multiples of it, such as 2 * kFrame, fixes the
    // number of ticks exactly.
    static constexpr float kFrame = engine::Runtime::kHeadlessFrameTime;

    void SetUp() override
    {
        // Swaps in an empty store in memory so that saved settings neither affect a test nor get
        // changed by it. The earlier store is kept here for TearDown to put back.
        previousStore = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        engine::Random::InitState(1234);
        RegisterGameComponents(); // pooled copies are made through the registry
        // Equipment and talents are reached through static calls and do not belong to this
        // fixture, so what an earlier test left there has to be cleared or it could alter the
        // results.
        equip::Equips().clear();
        for (TalentData& talent : TalentLoader::Talents()) talent.Unlock = false;

        engine::GameObject* body = engine::GameObject::Create("Player");
        player = body->AddComponent<FPSPlayer>();
        walker = body->AddComponent<FPSRigidBodyWalker>();
        input = body->AddComponent<InputControl>();
        ironsights = body->AddComponent<Ironsights>();
        look = body->AddComponent<SmoothMouseLook>();
        effects = body->AddComponent<CountingEffects>();

        camera = engine::GameObject::Create("Camera");
        // The same height that MakeTarget uses, so a straight shot meets the middle of the box.
        camera->transform().SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
        engine::GameObject* root = engine::GameObject::Create("WeaponRoot", &camera->transform());
        inventory = root->AddComponent<PlayerWeapons>();
        for (int i = 0; i < 3; ++i) {
            auto* source = root->AddComponent<engine::AudioSource>();
            source->playOnAwake = false;
            sources.push_back(source);
        }
        pivot = engine::GameObject::Create("WeaponPivot", &root->transform());
    }

    void TearDown() override { engine::KeyValueStore::InstallShared(std::move(previousStore)); }

    // A weapon that fires every pellet straight ahead; `configure` sets its fields before it starts.
    template <class Configure>
    WeaponBehavior& MakeWeapon(int number, Configure configure)
    {
        engine::GameObject* object = engine::GameObject::Create("Weapon", &pivot->transform());
        weapon = object->AddComponent<WeaponBehavior>();
        weapon->weaponNumber = number;
        // Matches the weapon's own number, which makes it the weapon in hand for the inventory.
        inventory->currentWeapon = number;
        weapon->bulletsLeft = 30;
        weapon->bulletsToReload = 30;
        weapon->fireSnd = Clip();
        weapon->noammoSnd = Clip();
        weapon->reloadSnd = Clip();
        weapon->reloadLastSnd = Clip();
        // Runs after the defaults above, so a test that sets bulletsLeft to 5 wins over the 30,
        // and before the first tick, so the weapon starts with the final values.
        configure(*weapon);
        runtime.Tick();
        weapon->InitializeWeapon();
        return *weapon;
    }

    // Past the level's settling time and the first recovery delay, so shots and reloads may go.
    void Settle() { runtime.RunFor(2.1f); }

    static std::shared_ptr<const engine::AudioClip> Clip()
    {
        // One clip of 48,000 zero samples is built on first use and shared by all callers, so the
        // weapon has sounds to play without any asset being loaded.
        static const auto clip = std::make_shared<const engine::AudioClip>("click", 1, 48000, std::vector<float>(48000, 0.0f));
        return clip;
    }

    // The distance is to the centre of the box. Its near face lies 0.25 closer, at 4.75 for the
    // default of 5.
    engine::BoxCollider* MakeTarget(int layer, const std::string& tag = "Untagged", float distance = 5.0f)
    {
        engine::GameObject* object = engine::GameObject::Create("Target");
        object->SetLayer(layer);
        object->SetTag(tag);
        object->transform().SetPosition(glm::vec3(0.0f, 1.0f, distance));
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize(glm::vec3(4.0f, 4.0f, 0.5f));
        // Passes the new position on to the physics at once, so a ray can find the box without
        // waiting for a tick.
        engine::Physics::SyncTransforms();
        return box;
    }

    // The button stays as set until the next call, so a test can hold it down over as many ticks
    // as it likes.
    void HoldFire(bool held) { engine::InputFeed::SetButton(InputControl::kFireButton, held); }

    // Holds fire for `seconds` and counts the shots that went off.
    int ShotsWhileHeld(float seconds)
    {
        HoldFire(true);
        int shots = 0;
        float lastShot = weapon->shootStartTime;
        // Adding 0.5 rounds to the nearest tick. Without it a quotient of 1.9999 would be cut to 1
        // and a tick would be lost.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            runtime.Tick();
            // A shot shows up as a change of shootStartTime, so one tick adds one shot at most,
            // however many pellets it fires.
            if (weapon->shootStartTime != lastShot) {
                ++shots;
                lastShot = weapon->shootStartTime;
            }
        }
        HoldFire(false);
        return shots;
    }

    void HoldAudioClock(bool held)
    {
        auto* device = dynamic_cast<engine::SilentAudioDevice*>(runtime.GetSubsystem<engine::AudioSystem>()->device());
        // The cast gives null for any other kind of device. The assertion then leaves this helper,
        // but not the test that called it.
        ASSERT_NE(device, nullptr);
        device->Hold(held);
    }

    std::unique_ptr<engine::KeyValueStore> previousStore;
    engine::Runtime runtime;
    FPSPlayer* player = nullptr;
    FPSRigidBodyWalker* walker = nullptr;
    InputControl* input = nullptr;
    Ironsights* ironsights = nullptr;
    SmoothMouseLook* look = nullptr;
    CountingEffects* effects = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* pivot = nullptr;
    PlayerWeapons* inventory = nullptr;
    std::vector<engine::AudioSource*> sources;
    // Null until MakeWeapon runs; a further call points it at the newer weapon.
    WeaponBehavior* weapon = nullptr;
};

} // namespace game::testing
