#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/match/HeadlessMatch.h"

#include <benchmark/benchmark.h>

namespace {

// The heaviest zombie map: its scene "Demo 11" keeps seven zombies alive at once at level 19.
constexpr const char* kMap = "NormalMap0";

// Simulated seconds per wall second of one solo match with the pilot playing, on one core.
void SoloMatchWithThePilot(benchmark::State& state)
{
    engine::Log::SetEnabled(false);
    engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
    game::RegisterGameComponents();
    game::HeadlessMatch::Options options;
    options.map = kMap;
    options.level = static_cast<int>(state.range(0));
    options.seed = 1;
    options.autoplay = true;
    options.maxSeconds = 300.0f;

    double simulated = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        const game::HeadlessMatch::Summary summary = game::HeadlessMatch::Run(options);
        simulated += summary.simSeconds;
        wall += summary.wallSeconds;
    }
    state.counters["simSecondsPerWallSecond"] = wall > 0.0 ? simulated / wall : 0.0;
    engine::Log::SetEnabled(true);
}
BENCHMARK(SoloMatchWithThePilot)->Arg(0)->Arg(19)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
