#include "device/DesktopSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/match/MatchLoader.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Frames drawn offscreen at 1280 x 720 through Mesa's software rasterizer (set LP_NUM_THREADS to
// pin its thread count). Each frame is the whole windowed frame: events, the engine's frame, the
// scene, the interface and the on-screen controls, waited for until the GPU (here the CPU) is done.
// Mesa draws on its own threads, so the times are wall-clock time; raster_cpu_ms is the CPU time of
// those threads per frame, which holds steady on a busy machine when the wall clock does not.
namespace {

void UseOffscreenDrivers()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

device::DesktopSession::Options BenchOptions()
{
    device::DesktopSession::Options options;
    options.window.vsync = false;
    options.sound = false;
    return options;
}

void WaitForDrawing()
{
    using Finish = void (*)();
    static const auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
    finish();
}

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU seconds of the process's other threads (Mesa's rasterizer threads) from the scheduler's
// counts, which a busy machine does not inflate as it does the wall-clock time.
double OtherThreadsCpuSeconds()
{
    const std::string own = std::to_string(gettid());
    double seconds = 0.0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        if (task.path().filename() == own) continue;
        std::ifstream schedstat(task.path() / "schedstat");
        double nanoseconds = 0.0;
        if (schedstat >> nanoseconds) seconds += nanoseconds * 1e-9;
    }
    return seconds;
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty()) return 0.0;
    const auto at = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[static_cast<std::size_t>(at)];
}

// Times each frame until the rasterizer is done with it, and separately the main thread's own CPU
// time for it (the game's work and the draw submission, without the wait for Mesa's threads).
void MeasureFrames(benchmark::State& state, device::DesktopSession& session)
{
    for (int warm = 0; warm < 5; ++warm) {
        session.Frame(engine::Runtime::kHeadlessFrameTime);
        WaitForDrawing();
    }
    std::vector<double> cpuMilliseconds;
    const double rasterBefore = OtherThreadsCpuSeconds();
    for (auto _ : state) {
        const double before = ThreadCpuSeconds();
        session.Frame(engine::Runtime::kHeadlessFrameTime);
        cpuMilliseconds.push_back((ThreadCpuSeconds() - before) * 1000.0);
        WaitForDrawing();
    }
    const double rasterSeconds = OtherThreadsCpuSeconds() - rasterBefore;
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["raster_cpu_ms"] = rasterSeconds * 1000.0 / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["cpu_p50_ms"] = Percentile(cpuMilliseconds, 0.5);
    state.counters["cpu_p95_ms"] = Percentile(cpuMilliseconds, 0.95);
    state.counters["draws"] = session.renderStats().drawCalls;
    state.counters["instances"] = session.renderStats().meshInstances;
    state.counters["triangles"] = session.renderStats().triangles;
}

// The game's content with an in-memory store and the navigation meshes cached in a folder of the
// benchmark's own, as the program has them in its data folder.
class GameContent {
public:
    GameContent() : store_(engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory()))
    {
        UseOffscreenDrivers();
        engine::Log::SetEnabled(false);
        game::RegisterGameComponents();
        engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
        std::filesystem::create_directories(navCache_);
        engine::NavMeshCache::SetFolder(navCache_);
        engine::Random::InitState(1);
    }
    ~GameContent()
    {
        engine::NavMeshCache::SetFolder({});
        std::filesystem::remove_all(navCache_);
        engine::KeyValueStore::InstallShared(std::move(store_));
        engine::Log::SetEnabled(true);
    }
    GameContent(const GameContent&) = delete;
    GameContent& operator=(const GameContent&) = delete;

private:
    std::unique_ptr<engine::KeyValueStore> store_;
    std::filesystem::path navCache_ = std::filesystem::temp_directory_path() / "fireline-bench-render-navcache";
};

// 500 boxes in rows on a floor under a sun and two lamps, seen by one camera, with a HUD of 60
// images and texts over it.
void BuildBoxField()
{
    auto* floor = engine::GameObject::Create("Floor");
    floor->transform().SetLocalScale({80.0f, 1.0f, 80.0f});
    floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<engine::MeshRenderer>();
    for (int i = 0; i < 500; ++i) {
        auto* box = engine::GameObject::Create("Box");
        box->transform().SetPosition({static_cast<float>(i % 25) * 3.0f - 36.0f, 0.5f + static_cast<float>(i % 3),
                                      static_cast<float>(i / 25) * 3.0f - 10.0f});
        box->transform().SetEulerAngles({0.0f, static_cast<float>(i * 17 % 90), 0.0f});
        auto* renderer = box->AddComponent<engine::MeshRenderer>();
        renderer->primitive = i % 5 == 0 ? engine::PrimitiveType::Cylinder : engine::PrimitiveType::Cube;
        renderer->material().SetColor(engine::Color(0.3f + 0.1f * static_cast<float>(i % 7), 0.5f, 0.4f + 0.05f * static_cast<float>(i % 9)));
    }
    auto* sun = engine::GameObject::Create("Sun");
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<engine::Light>()->type = engine::LightType::Directional;
    for (float x : {-10.0f, 10.0f}) {
        auto* lamp = engine::GameObject::Create("Lamp");
        lamp->transform().SetPosition({x, 3.0f, 5.0f});
        lamp->AddComponent<engine::Light>()->range = 15.0f;
    }
    auto* eye = engine::GameObject::Create("Camera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0.0f, 8.0f, -30.0f});
    eye->transform().SetEulerAngles({15.0f, 0.0f, 0.0f});
    eye->AddComponent<engine::Camera>();

    auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("HUD");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>()->referenceResolution = engine::Vector2(1280, 720);
    for (int i = 0; i < 30; ++i) {
        auto* panel = engine::GameObject::CreateWith<engine::RectTransform>("Panel", &canvas->transform());
        auto& rect = static_cast<engine::RectTransform&>(panel->transform());
        rect.anchorMin = rect.anchorMax = engine::Vector2(static_cast<float>(i % 10) / 10.0f + 0.05f, i < 10 ? 0.92f : i < 20 ? 0.1f : 0.5f);
        rect.sizeDelta = engine::Vector2(110.0f, 40.0f);
        panel->AddComponent<engine::Image>()->color = engine::Color(0.0f, 0.0f, 0.0f, 0.4f);
        auto* label = engine::GameObject::CreateWith<engine::RectTransform>("Label", &panel->transform());
        auto& labelRect = static_cast<engine::RectTransform&>(label->transform());
        labelRect.SetAnchors(engine::Vector2(0, 0), engine::Vector2(1, 1));
        labelRect.sizeDelta = engine::Vector2(0, 0);
        auto* text = label->AddComponent<engine::Text>();
        text->text = i % 2 ? "Kills <color=#ff4040>12</color>" : "击杀 12";
        text->fontSize = 20;
        text->alignment = engine::Text::Anchor::MiddleCenter;
    }
}

void FrameOf500BoxesWithAHud(benchmark::State& state)
{
    UseOffscreenDrivers();
    engine::Runtime runtime;
    BuildBoxField();
    device::DesktopSession session(runtime, BenchOptions());
    MeasureFrames(state, session);
}
BENCHMARK(FrameOf500BoxesWithAHud)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// A solo map seen through the player's rig (main and weapon cameras), its controller running.
void FrameOfASoloMapThroughThePlayersEyes(benchmark::State& state)
{
    GameContent content;
    engine::Runtime runtime;
    engine::SceneManager::LoadScene("Demo 4");
    device::DesktopSession session(runtime, BenchOptions());
    MeasureFrames(state, session);
}
BENCHMARK(FrameOfASoloMapThroughThePlayersEyes)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();


// A whole team battle of eight fighters as the windowed match plays it: the battle map loaded the
// way the front end loads it, seen through the player's rig with the full HUD and the minimap,
// the pilot playing the player while the bots fight.
void FrameOfATeamBattle(benchmark::State& state)
{
    GameContent content;
    engine::Runtime runtime;
    const game::MatchLoader::Loaded loaded = game::MatchLoader::Load("level1", 0, true);
    device::DesktopSession session(runtime, BenchOptions());
    MeasureFrames(state, session);
}
BENCHMARK(FrameOfATeamBattle)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The same battle over fifteen seconds of play, for the spread of the main thread's time per frame.
BENCHMARK(FrameOfATeamBattle)->Name("CpuTimePerFrameOfATeamBattle")->Unit(benchmark::kMillisecond)->Iterations(900)->UseRealTime();

// From asking for the battle's scene to its first frame drawn, its navigation mesh in the cache:
// the scene's templates read, its load and build, the mesh read back, and the first frame. The
// window is already open, as it is when the front end starts a match.
void TeamBattleSceneUntilItsFirstFrame(benchmark::State& state)
{
    GameContent content;
    engine::Runtime runtime;
    game::MatchLoader::Loaded loaded = game::MatchLoader::Load("level1", 0, true); // fills the cache
    device::DesktopSession session(runtime, BenchOptions());
    session.Frame(engine::Runtime::kHeadlessFrameTime);
    WaitForDrawing();
    bool fromCache = true;
    for (auto _ : state) {
        engine::Resources::ClearCache();
        game::MatchLoader::Load("level1", 0, true);
        session.Frame(engine::Runtime::kHeadlessFrameTime);
        WaitForDrawing();
        const engine::NavigationSystem* navigation = engine::NavigationSystem::Find();
        fromCache = fromCache && navigation && navigation->meshFromCache();
    }
    state.counters["meshFromCache"] = fromCache ? 1.0 : 0.0;
}
BENCHMARK(TeamBattleSceneUntilItsFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace
