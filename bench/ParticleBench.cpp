/*
 * Times one runtime tick with 50 particle systems that have reached a steady number of live
 * particles. The systems are set up alike and run for two simulated seconds first, so the timed
 * frames see a full load and not the build-up. The live count is read once after the loop and
 * stands for every frame in the particle rate.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// One frame of 50 effects of 200 particles each: sparks falling under gravity, coloured and shrunk
// over their life, with as many born as die every frame.
void BM_FiftySystemsOfTwoHundredParticles(benchmark::State& state)
{
    engine::Runtime runtime;
    // A fixed seed, set before any system exists, gives every run the same random sequence.
    engine::Random::InitState(1);
    std::vector<engine::ParticleSystem*> systems;
    for (int i = 0; i < 50; ++i) {
        engine::GameObject* object = engine::GameObject::Create("Effect");
        object->transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        auto* system = object->AddComponent<engine::ParticleSystem>();
        system->main.startLifetime = 1.0f;
        system->main.maxParticles = 200;
        system->main.gravityModifier = 1.0f;
        system->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
        // At a lifetime of 1 second this rate would keep 220 alive, more than the cap of 200, so
        // each system stays about full and new particles take the places of dying ones.
        system->emission.rateOverTime = 220.0f;
        system->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
        system->colorOverLifetime.enabled = true;
        system->colorOverLifetime.endColor = engine::Color::clear;
        system->sizeOverLifetime.enabled = true;
        systems.push_back(system);
    }
    runtime.RunFor(2.0f); // until births and deaths balance

    for (auto _ : state) runtime.Tick();

    int live = 0;
    for (const engine::ParticleSystem* system : systems) live += system->particleCount();
    state.counters["particles"] = live;
    // The library divides this by the elapsed time; 10000 live particles over 100 iterations count
    // as a million particle frames.
    state.counters["particles/s"] = benchmark::Counter(static_cast<double>(live) * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FiftySystemsOfTwoHundredParticles)->Unit(benchmark::kMicrosecond);

} // namespace
