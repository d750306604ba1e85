#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/match/HeadlessMatch.h"
#include "scenario/MatchContent.h"

#include <benchmark/benchmark.h>

namespace {

// Simulated seconds per wall second of a whole team battle of eight fighters, to the clock, with
// the pilot playing, on one core.
void TeamBattleWithThePilot(benchmark::State& state)
{
    static const game::testing::MatchContent content("battlebench");
    engine::Log::SetEnabled(false);
    engine::Resources::SetRoot(content.folder());
    game::RegisterGameComponents();
    game::HeadlessMatch::Options options;
    options.map = "level1";
    options.autoplay = true;
    options.maxSeconds = 200.0f;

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
BENCHMARK(TeamBattleWithThePilot)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
