#include "MatchThroughput.h"

namespace {

// The heaviest zombie map: its scene "Demo 11" keeps seven zombies alive at once at level 19.
constexpr const char* kMap = "NormalMap0";

// Simulated seconds per wall second of one solo match with the pilot playing, on one core.
void SoloMatchWithThePilot(benchmark::State& state)
{
    game::HeadlessMatch::Options options;
    options.map = kMap;
    options.level = static_cast<int>(state.range(0));
    options.seed = 1;
    options.autoplay = true;
    options.maxSeconds = 300.0f;
    MeasureMatches(state, options);
}
BENCHMARK(SoloMatchWithThePilot)->Arg(0)->Arg(19)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
