/*
 * Times one full round of sight checks, in which every soldier on a ring makes one
 * CheckForLOSAwareness(true) call per iteration, for 8 and for 16 soldiers. The controller object,
 * the soldiers and the crates are all made before the timed loop, and physics is synced and ticked
 * once after the last of them is placed. The run works on an in-memory store of its own and puts
 * the earlier shared store back at the end.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/enemies/ControllerScript.h"
#include "game/enemies/TargetScript.h"
#include "game/player/FPSPlayer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Every soldier of two armies in a ring, with crates between them, looking all around once:
// the sight rays a shot agent casts, and what a full battle's sight loops cost in one go.
void EverySoldierLooksAllAround(benchmark::State& state)
{
    // The earlier store is held here for the whole run. The inner block makes the Runtime and its
    // objects go away before that store is reinstalled, so their teardown still sees the in-memory
    // one.
    auto previousStore = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
    {
        engine::Runtime runtime;
        engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
        game::RegisterGameComponents();
        engine::GameObject::Create("AI Controller")->AddComponent<game::ControllerScript>();
        const engine::Prefab red = engine::Resources::LoadPrefab("Templates/Enemies/SoldierRed");
        const engine::Prefab blue = engine::Resources::LoadPrefab("Templates/Enemies/SoldierBlue");
        const int count = static_cast<int>(state.range(0));
        std::vector<game::TargetScript*> soldiers;
        for (int i = 0; i < count; ++i) {
            // Spreads the soldiers evenly over a full turn in radians: with 8 of them, i = 2 gives
            // about 1.571, which puts that soldier near (0, 0, 20).
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            const glm::vec3 at(20.0f * std::cos(angle), 0.0f, 20.0f * std::sin(angle));
            engine::GameObject* soldier = engine::Instantiate(i % 2 == 0 ? red : blue, at, engine::Quaternion::identity);
            soldiers.push_back(soldier->GetComponent<game::TargetScript>());
            engine::GameObject* crate = engine::GameObject::Create("Crate");
            // Each crate stands on the line from its soldier to the centre, at 0.6 * 20 = 12 from
            // the middle. The lift of 0.5 rests the unit box on y = 0.
            crate->transform().SetPosition(at * 0.6f + glm::vec3(0.0f, 0.5f, 0.0f));
            crate->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(1.0f));
        }
        engine::Physics::SyncTransforms();
        runtime.Tick();
        for (auto _ : state)
            for (game::TargetScript* soldier : soldiers) soldier->CheckForLOSAwareness(true);
        // One item is one soldier's look, so the item rates for 8 and 16 can be compared directly.
        state.SetItemsProcessed(state.iterations() * count);
    }
    engine::KeyValueStore::InstallShared(std::move(previousStore));
}
BENCHMARK(EverySoldierLooksAllAround)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace
