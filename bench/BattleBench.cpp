#include "MatchThroughput.h"

namespace {

// Simulated seconds per wall second of a whole team battle of eight fighters, to the clock, with
// the pilot playing, on one core.
void TeamBattleWithThePilot(benchmark::State& state)
{
    game::HeadlessMatch::Options options;
    options.map = "level1";
    options.autoplay = true;
    options.maxSeconds = 200.0f;
    MeasureMatches(state, options);
}
BENCHMARK(TeamBattleWithThePilot)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
