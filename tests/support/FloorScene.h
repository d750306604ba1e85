#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "engine/nav/NavFixtures.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/store/KeyValueStore.h"
#include "game/player/FPSPlayer.h"
#include "game/progression/TalentLoader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace game::testing {

// What the fighters' scenes share: a store of their own, the game's content, no talents, an
// 80 x 80 m walkable floor around the origin and, made on request, the player standing at the
// origin with its body and hit volume.
class FloorScene : public ::testing::Test {
protected:
    void SetUpFloor(std::uint64_t seed)
    {
        previousStore_ = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        engine::Random::InitState(seed);
        engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
        for (TalentData& talent : TalentLoader::Talents()) talent.Unlock = false;
        engine::NavMeshBuildInput floor;
        engine::navtest::AddFloor(floor, -40.0f, 40.0f, -40.0f, 40.0f);
        runtime.GetOrAddSubsystem<engine::NavigationSystem>().SetNavMesh(engine::navtest::BuildMesh(floor));
    }

    void TearDown() override { engine::KeyValueStore::InstallShared(std::move(previousStore_)); }

    // The player, inactive so that each scene can add to it before it wakes: a 2 m body on the
    // player's layer and a hit volume of the given size as a trigger on layer 11.
    FPSPlayer* MakeInactivePlayer(float hitRadius, float hitHeight)
    {
        playerObject = engine::GameObject::Create("Player");
        playerObject->SetActive(false);
        playerObject->SetLayer(8);
        playerObject->SetTag("Player");
        playerObject->transform().SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
        playerObject->AddComponent<engine::CapsuleCollider>()->SetHeight(2.0f);
        player = playerObject->AddComponent<FPSPlayer>();
        engine::GameObject* hitVolume = engine::GameObject::Create("HitVolume", &playerObject->transform());
        hitVolume->SetLayer(11);
        auto* volume = hitVolume->AddComponent<engine::CapsuleCollider>();
        volume->SetRadius(hitRadius);
        volume->SetHeight(hitHeight);
        volume->SetIsTrigger(true);
        return player;
    }

    engine::BoxCollider* MakeWall(const glm::vec3& center, const glm::vec3& size, int layer = 0)
    {
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        wall->SetLayer(layer);
        wall->transform().SetPosition(center);
        auto* box = wall->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        engine::Physics::SyncTransforms();
        return box;
    }

    void Move(engine::GameObject& object, const glm::vec3& position)
    {
        object.transform().SetPosition(position);
        engine::Physics::SyncTransforms();
    }

    // Runs until the condition holds, at most `seconds`; true when it did.
    template <class Condition>
    bool RunUntil(float seconds, Condition condition)
    {
        for (float t = 0.0f; t < seconds; t += engine::Runtime::kHeadlessFrameTime) {
            if (condition()) return true;
            runtime.Tick();
        }
        return condition();
    }

    engine::Runtime runtime;
    engine::GameObject* playerObject = nullptr;
    FPSPlayer* player = nullptr;

private:
    std::unique_ptr<engine::KeyValueStore> previousStore_;
};

} // namespace game::testing
