/*
 * Builds the scene that the inventory tests play in and takes it down again. SetUp swaps in an
 * in-memory store, resets the process-wide equipment and talent state, then creates the player,
 * the camera with a weapon root below it, six weapons and a matching catalogue. A test next writes
 * what it needs into the archive or the weapons and calls StartInventory, which adds the inventory
 * and runs one frame so that it starts. From there the test moves time on with Settle,
 * FinishSwitch or the runtime itself. TearDown gives the log sink and the store back.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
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
#include "game/progression/WeaponManager.h"
#include "game/progression/equip.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::testing {

// The player and an inventory of six weapons under the camera: 0 bare hands, 1 pistol (the
// backup), 2 rifle, 3 grenade, 4 shotgun, 5 sniper rifle; the catalogue has one record per weapon
// (id n at position n - 1, id 3 the grenade). Scenes run on the engine's fixed frame time.
class InventoryTest : public ::testing::Test {
protected:
    static constexpr int kHands = 0, kPistol = 1, kRifle = 2, kGrenade = 3, kShotgun = 4, kSniper = 5;
    static constexpr int kWeaponCount = 6;

    void SetUp() override
    {
        // The store is swapped before anything touches the archive, so that a test neither reads
        // nor changes saved progress; the old one is kept for TearDown.
        previousStore = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        engine::Random::InitState(99);
        RegisterGameComponents();
        // Equipment and talents are shared by the whole process, so levels bought in another test
        // would otherwise still be there.
        equip::Equips().clear();
        for (TalentData& talent : TalentLoader::Talents()) talent.Unlock = false;
        // Only error lines are collected. The sink captures this fixture, so it must be replaced
        // before the fixture goes away.
        previousSink = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });

        engine::GameObject* body = engine::GameObject::Create("Player");
        body->SetTag("Player");
        player = body->AddComponent<FPSPlayer>();
        walker = body->AddComponent<FPSRigidBodyWalker>();
        input = body->AddComponent<InputControl>();
        body->AddComponent<Ironsights>();
        body->AddComponent<SmoothMouseLook>();
        body->AddComponent<WeaponEffects>();

        camera = engine::GameObject::Create("Camera");
        root = engine::GameObject::Create("WeaponRoot", &camera->transform());
        const char* names[kWeaponCount] = {"Hands", "Pistol", "Rifle", "Grenade", "Shotgun", "Sniper"};
        for (int i = 0; i < kWeaponCount; ++i) {
            engine::GameObject* object = engine::GameObject::Create(names[i], &root->transform());
            auto* weapon = object->AddComponent<WeaponBehavior>();
            weapon->weaponNumber = -1; // numbered by the inventory
            weapon->bulletsLeft = 30;
            weapon->bulletsToReload = 30;
            weapon->maxAmmo = 100;
            if (i == kHands) weapon->unarmed = true;
            if (i == kGrenade) {
                weapon->fireOnRelease = true;
                weapon->doReload = false;
                weapon->addsToTotalWeaps = false;
            }
            weapons.push_back(weapon);
        }

        // Bare hands have no record, hence one record fewer than weapons: five for six.
        std::vector<WeaponItem> records(kWeaponCount - 1);
        for (int id = 1; id < kWeaponCount; ++id) {
            WeaponItem& record = records[static_cast<std::size_t>(id - 1)];
            record.id = id;
            record.displayName = names[id];
            // A different reserve for each weapon, such as 42 for the rifle with id 2, shows which
            // record a weapon was filled from.
            record.bulletNum = 40 + id;
            record.isGrenade = id == kGrenade;
        }
        catalogue = std::make_unique<WeaponManager>(std::move(records));
    }

    void TearDown() override
    {
        // Undoes SetUp from its last step back to its first.
        catalogue.reset();
        engine::Log::SetSink(std::move(previousSink));
        engine::KeyValueStore::InstallShared(std::move(previousStore));
    }

    // Adds the inventory to the root, configured by `configure`, and lets it start.
    template <class Configure>
    PlayerWeapons& StartInventory(Configure configure)
    {
        inventory = root->AddComponent<PlayerWeapons>();
        for (WeaponBehavior* weapon : weapons) inventory->weaponOrder.emplace_back(&weapon->gameObject());
        inventory->grenadeOrder.emplace_back(&weapons[kGrenade]->gameObject());
        // Runs after both orders are filled and before the first frame, so a test can extend the
        // lists or set fields that the start will read.
        configure(*inventory);
        runtime.Tick();
        return *inventory;
    }
    PlayerWeapons& StartInventory()
    {
        return StartInventory([](PlayerWeapons&) {});
    }

    // Past the level's settling time, where switches lower the old weapon before raising the new.
    void Settle() { runtime.RunFor(2.1f); }

    // Runs until the pending switches have finished lowering.
    void FinishSwitch() { runtime.RunFor(PlayerWeapons::kSwitchLowerTime + 0.05f); }

    ArchiveData& archive() { return ArchiveData::GetInstance(); }

    std::unique_ptr<engine::KeyValueStore> previousStore;
    engine::Log::Sink previousSink;
    std::vector<std::string> errors;
    engine::Runtime runtime;
    std::unique_ptr<WeaponManager> catalogue;
    // These pointers do not own anything: the objects are made through the engine's Create and
    // AddComponent, and the fixture never deletes them.
    FPSPlayer* player = nullptr;
    FPSRigidBodyWalker* walker = nullptr;
    InputControl* input = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* root = nullptr;
    std::vector<WeaponBehavior*> weapons;
    PlayerWeapons* inventory = nullptr;
};

} // namespace game::testing
