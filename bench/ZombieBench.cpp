/*
 * Times a runtime tick with a horde of zombies around one player. The benchmark sets up what the
 * zombies need before any is created: an in-memory store, the content root, the game's components,
 * a navigation mesh of a flat floor, the NPC registry and the player. It then instantiates the
 * horde, lets the match run for a while untimed, and measures single ticks.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/player/FPSPlayer.h"
#include "game/zombies/NPCRegistry.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

std::unique_ptr<engine::NavMeshData> FloorMesh()
{
    engine::NavMeshBuildInput input;
    input.vertices = {{-40.0f, 0.0f, -40.0f}, {40.0f, 0.0f, -40.0f}, {40.0f, 0.0f, 40.0f}, {-40.0f, 0.0f, 40.0f}};
    // Two triangles make up the 80 by 80 square, which leaves room around the ring of radius 25.
    // Their corners are ordered so that both right-handed normals point up; swapping two corners
    // of one would turn it face down.
    input.triangles = {0, 2, 1, 0, 3, 2};
    const engine::NavMeshBuildSettings settings;
    return engine::NavMeshData::Create(*engine::NavMeshBuilder::Build(input, settings, {}, "the floor"), settings);
}

// One frame of a match in which a horde of walkers and runners, started in a ring 25 m out, has
// closed in on a player who cannot die: sight and hearing checks, chasing, turning and attacks.
void OneFrameOfAZombieHorde(benchmark::State& state)
{
    // The previous store is held here until the end. The inner block destroys the runtime and its
    // objects while the in-memory store is still installed, and only then does the previous one go
    // back.
    auto previousStore = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
    {
        engine::Runtime runtime;
        engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
        game::RegisterGameComponents();
        runtime.GetOrAddSubsystem<engine::NavigationSystem>().SetNavMesh(FloorMesh());
        engine::GameObject::Create("NPC Manager")->AddComponent<game::NPCRegistry>();

        engine::GameObject* player = engine::GameObject::Create("Player");
        player->SetLayer(8);
        player->SetTag("Player");
        player->transform().SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
        player->AddComponent<engine::CapsuleCollider>()->SetHeight(2.0f);
        player->AddComponent<game::FPSPlayer>()->isGodMode = true;
        // A second capsule, slightly taller than the body's, sits on a layer of its own. As a
        // trigger it can be detected without acting as a solid obstacle.
        engine::GameObject* hitVolume = engine::GameObject::Create("HitVolume", &player->transform());
        hitVolume->SetLayer(11);
        auto* volume = hitVolume->AddComponent<engine::CapsuleCollider>();
        volume->SetHeight(2.1f);
        volume->SetIsTrigger(true);

        const engine::Prefab walker = engine::Resources::LoadPrefab("Templates/Enemies/Zombie");
        const engine::Prefab runner = engine::Resources::LoadPrefab("Templates/Enemies/ZombieRunner");
        const int count = static_cast<int>(state.range(0));
        for (int i = 0; i < count; ++i) {
            // The horde is spread evenly over a full turn: of 8 zombies, number 2 stands a quarter
            // turn round, at about (0, 0, 25). Even numbers are walkers and odd ones runners, so
            // both counts used here split in half.
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            engine::Instantiate(i % 2 == 0 ? walker : runner,
                                glm::vec3(25.0f * std::cos(angle), 0.0f, 25.0f * std::sin(angle)),
                                engine::Quaternion::identity);
        }
        // These eight simulated seconds give the horde time to cover the distance, so that the
        // approach stays out of the timing.
        runtime.RunFor(8.0f);
        for (auto _ : state) runtime.Tick();
    }
    engine::KeyValueStore::InstallShared(std::move(previousStore));
}
BENCHMARK(OneFrameOfAZombieHorde)->Arg(8)->Arg(30)->Unit(benchmark::kMicrosecond);

} // namespace
