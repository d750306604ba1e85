#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A typical small behaviour: reads the clock and nudges its transform every frame.
class Drifter : public engine::Behaviour {
public:
    void Update() override
    {
        transform().SetLocalPosition(glm::vec3(transform().localPosition()) + glm::vec3(0.0f, 0.0f, engine::Time::deltaTime()));
    }
};

// A behaviour that only waits in a routine, as timers and effects do.
class Waiter : public engine::Behaviour {
public:
    void OnEnable() override { StartRoutine("tick", Loop()); }
    engine::Routine Loop()
    {
        while (true) co_await engine::Wait(0.1f);
    }
};

void OneFrameWithManyBehaviours(benchmark::State& state)
{
    engine::Runtime runtime;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = engine::GameObject::Create("Thing");
        if (i % 4 == 0) object->AddComponent<Waiter>();
        else object->AddComponent<Drifter>();
    }
    runtime.Tick(); // every Start
    for (auto _ : state) runtime.Tick();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(OneFrameWithManyBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Respawn timers, fuses and cooldowns: many routines waiting seconds, few of them due in a frame.
class Sleeper : public engine::Behaviour {
public:
    float seconds = 10.0f;
    void OnEnable() override { StartRoutine("sleep", Loop()); }
    engine::Routine Loop()
    {
        while (true) co_await engine::Wait(seconds);
    }
};

void FrameWithRoutinesWaitingSeconds(benchmark::State& state)
{
    engine::Runtime runtime;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* sleeper = engine::GameObject::Create("Sleeper")->AddComponent<Sleeper>();
        sleeper->seconds = 1.0f + static_cast<float>(i % 100) * 0.1f;
    }
    runtime.Tick();
    for (auto _ : state) runtime.Tick();
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(FrameWithRoutinesWaitingSeconds)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Characters as the physics and the game see them every step: each root moves, then the world
// place of every part below it (three levels of bones and hit boxes) is read.
void MovedHierarchiesReadBackEveryStep(benchmark::State& state)
{
    engine::Runtime runtime;
    std::vector<engine::Transform*> roots;
    std::vector<engine::Transform*> parts;
    for (int character = 0; character < 50; ++character) {
        engine::Transform& root = engine::GameObject::Create("Character")->transform();
        roots.push_back(&root);
        for (int limb = 0; limb < 4; ++limb) {
            engine::Transform* at = &root;
            for (int depth = 0; depth < 3; ++depth) {
                at = &engine::GameObject::Create("Bone", at)->transform();
                at->SetLocalPosition({0.1f * static_cast<float>(limb), 0.3f, 0.0f});
                at->SetLocalRotation(engine::Quaternion::Euler(10.0f * static_cast<float>(depth), 20.0f, 0.0f));
                parts.push_back(at);
            }
        }
    }
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.01f;
        for (engine::Transform* root : roots) root->SetPositionAndRotation({x, 0.0f, 0.0f}, engine::Quaternion::Euler(0.0f, x, 0.0f));
        for (engine::Transform* part : parts) {
            benchmark::DoNotOptimize(part->changeCount());
            benchmark::DoNotOptimize(part->position());
            benchmark::DoNotOptimize(part->rotation());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(parts.size()));
}
BENCHMARK(MovedHierarchiesReadBackEveryStep);

} // namespace
