/*
 * Times four sides of navigation: building a mesh, loading it from the cache, finding paths on it
 * and moving a crowd of 30 agents over it. All of them start from Yard, whose random engine has a
 * fixed seed, so they work on the same ground. The geometry, trips and agents are prepared before
 * each timed loop. The cache benchmark depends on an untimed first call that fills its folder.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavigationSystem.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <random>

namespace {

using engine::NavMeshBuildInput;

// A 100 x 100 m greybox yard: one floor and 36 boxes of cover in a jittered grid, some turned.
NavMeshBuildInput Yard()
{
    NavMeshBuildInput input;
    input.vertices = {{-50.0f, 0.0f, -50.0f}, {50.0f, 0.0f, -50.0f}, {50.0f, 0.0f, 50.0f}, {-50.0f, 0.0f, 50.0f}};
    // Two triangles make the square floor. Their winding turns both normals up, along +y; swapping
    // two indices of a triangle would turn it face down.
    input.triangles = {0, 2, 1, 0, 3, 2};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-3.0f, 3.0f);
    std::uniform_real_distribution<float> size(1.0f, 4.0f);
    std::uniform_real_distribution<float> height(0.5f, 2.0f);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
            // Drawn ahead of the rest because the same value is used twice, as the height of the
            // centre and as the box's y size, and the two have to agree.
            const float h = height(random);
            // Centres lie 16 apart from -40 to 40 and shift by up to 3, so they stay within 43 of
            // the middle on a floor that reaches 50.
            const glm::vec3 center(-40.0f + 16.0f * static_cast<float>(column) + jitter(random), h,
                                   -40.0f + 16.0f * static_cast<float>(row) + jitter(random));
            // Turns 12 of the 36 boxes by 30 degrees, in diagonal stripes across the grid.
            const float yaw = (row + column) % 3 == 0 ? 30.0f : 0.0f;
            input.solidBoxes.push_back({center, {size(random), h, size(random)}, engine::Quaternion::Euler(0.0f, yaw, 0.0f)});
        }
    }
    return input;
}

// Builds the yard's mesh from scratch, for the benchmarks that need a finished mesh and do not
// time its making. Build and Create get the same settings, since the data is read back under the
// settings it was built with.
std::unique_ptr<engine::NavMeshData> YardMesh()
{
    const engine::NavMeshBuildSettings settings;
    return engine::NavMeshData::Create(*engine::NavMeshBuilder::Build(Yard(), settings, {}, "the yard"), settings);
}

// Times the builder alone: the input is made once outside the loop, and no NavMeshData is created
// from the result.
void BuildYardNavMesh(benchmark::State& state)
{
    const NavMeshBuildInput input = Yard();
    const engine::NavMeshBuildSettings settings;
    for (auto _ : state) benchmark::DoNotOptimize(engine::NavMeshBuilder::Build(input, settings, {}, "the yard"));
}
BENCHMARK(BuildYardNavMesh)->Unit(benchmark::kMillisecond);

// Times the load of a cached blob together with the creation of NavMeshData from it, which is what
// it takes to get from the cache to a usable mesh.
void LoadYardNavMeshFromCache(benchmark::State& state)
{
    // The process id in the name gives each running process a folder of its own, so two runs at
    // once do not share or delete each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("fireline-navbench-" + std::to_string(::getpid()));
    engine::NavMeshCache::SetFolder(folder);
    const NavMeshBuildInput input = Yard();
    const engine::NavMeshBuildSettings settings;
    bool fromCache = false;
    // Fills the cache before timing starts, so that the calls in the loop can find the mesh there.
    engine::NavMeshCache::LoadOrBuild(input, settings, {}, "the yard", fromCache);
    for (auto _ : state) {
        auto blob = engine::NavMeshCache::LoadOrBuild(input, settings, {}, "the yard", fromCache);
        benchmark::DoNotOptimize(engine::NavMeshData::Create(*blob, settings));
    }
    // The flag now holds the answer of the last timed call. If that call had to build, the numbers
    // would be those of a build, so the run is reported as an error.
    if (!fromCache) state.SkipWithError("the mesh was built, not loaded");
    engine::NavMeshCache::SetFolder({});
    std::filesystem::remove_all(folder);
}
BENCHMARK(LoadYardNavMeshFromCache)->Unit(benchmark::kMillisecond);

// Times single path queries between random points of the yard, with one path object reused for all
// results.
void PathQueries(benchmark::State& state)
{
    const auto mesh = YardMesh();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-48.0f, 48.0f);
    // The trips are drawn up front so that random numbers cost nothing in the loop. Iteration 256
    // starts again at the first trip.
    std::vector<std::pair<glm::vec3, glm::vec3>> trips(256);
    for (auto& trip : trips) {
        trip.first = {coordinate(random), 0.0f, coordinate(random)};
        trip.second = {coordinate(random), 0.0f, coordinate(random)};
    }
    engine::NavMeshPath path;
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& trip = trips[next++ % trips.size()];
        benchmark::DoNotOptimize(mesh->CalculatePath(trip.first, trip.second, -1, path));
    }
    state.counters["paths/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(PathQueries)->Unit(benchmark::kMicrosecond);

// Thirty agents spread over the yard; the first `standing` of them wait where they are while the
// others keep walking to new random goals, one frame per iteration.
void CrowdOf30Agents(benchmark::State& state, std::size_t standing)
{
    engine::Runtime runtime;
    engine::NavigationSystem& system = runtime.GetOrAddSubsystem<engine::NavigationSystem>();
    system.SetNavMesh(YardMesh());
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-45.0f, 45.0f);
    std::vector<engine::NavMeshAgent*> agents;
    // Points with no mesh within 0.5 are dropped and drawn again, so the loop ends with exactly 30
    // agents, each starting on the mesh.
    while (agents.size() < 30) {
        engine::NavMeshHit spawn;
        if (!system.navMesh()->SamplePosition({coordinate(random), 0.0f, coordinate(random)}, spawn, 0.5f, -1)) continue;
        engine::GameObject* object = engine::GameObject::Create("Zombie");
        // The object is moved before it gets its agent, so that the agent starts from the sampled
        // place and not from the origin.
        object->transform().SetPosition(spawn.position);
        agents.push_back(object->AddComponent<engine::NavMeshAgent>());
    }
    for (std::size_t i = 0; i < standing; ++i) agents[i]->ResetPath();
    for (auto _ : state) {
        // Only the walkers, from index `standing` on, get new goals. An agent whose path is still
        // pending is left alone, as its remaining distance does not yet speak for the new goal.
        for (std::size_t i = standing; i < agents.size(); ++i)
            if (!agents[i]->pathPending() && agents[i]->remainingDistance() < 1.0f)
                agents[i]->SetDestination({coordinate(random), 0.0f, coordinate(random)});
        runtime.Tick();
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// With nobody standing, all 30 agents walk.
void CrowdOf30AgentsOneFrame(benchmark::State& state) { CrowdOf30Agents(state, 0); }
BENCHMARK(CrowdOf30AgentsOneFrame)->Unit(benchmark::kMicrosecond);

// Agents 0 to 14 wait and 15 to 29 walk; set against the benchmark above, it shows what waiting
// agents save or cost.
void CrowdOf30AgentsHalfOfThemWaitingOneFrame(benchmark::State& state) { CrowdOf30Agents(state, 15); }
BENCHMARK(CrowdOf30AgentsHalfOfThemWaitingOneFrame)->Unit(benchmark::kMicrosecond);

} // namespace
