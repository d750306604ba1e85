#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <benchmark/benchmark.h>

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

} // namespace
