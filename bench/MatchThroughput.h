#pragma once

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/match/HeadlessMatch.h"

#include <benchmark/benchmark.h>

// Plays the match once per iteration from the game's own content, each time with a fresh store,
// and reports the simulated seconds per wall second over all of them.
inline void MeasureMatches(benchmark::State& state, const game::HeadlessMatch::Options& options)
{
    engine::Log::SetEnabled(false);
    engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
    game::RegisterGameComponents();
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
