/*
 * Times loading a generated JSON scene by name. WriteScene puts the file into the Scenes folder of
 * a temporary directory, the benchmark makes that directory the resource root and registers the
 * game's components, and the timed loop then does nothing but load. The directory is deleted once
 * the loop is over.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "game/GameComponents.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>

namespace {

// Writes a scene of `count` objects: props in rows, each with two components and a child.
std::filesystem::path WriteScene(int count)
{
    const auto root = std::filesystem::temp_directory_path() / "fireline-bench-scene";
    std::filesystem::create_directories(root / "Scenes");
    std::ofstream scene(root / "Scenes" / "Big.json");
    scene << "{\"objects\": [\n";
    const int props = count / 2; // each prop has one child
    for (int i = 0; i < props; ++i) {
        // Fifty props fill a row, so prop 123 stands at x 23, z 2, turned by 123 degrees. The last
        // prop gets no comma, since JSON allows none before the closing bracket.
        scene << fmt::format(
            "{{\"name\": \"Prop {0}\", \"position\": [{1}, 0, {2}], \"rotation\": [0, {3}, 0],"
            " \"components\": [{{\"type\": \"RotateObject\", \"degreesPerSecond\": [0, 30, 0]}},"
            " {{\"type\": \"DestroyAfterTime\", \"seconds\": 1000}}],"
            " \"children\": [{{\"name\": \"Light\", \"position\": [0, 2, 0]}}]}}{4}\n",
            i, i % 50, i / 50, i % 360, i + 1 < props ? "," : "");
    }
    scene << "]}\n";
    return root;
}

void LoadSceneOfTwoThousandObjects(benchmark::State& state)
{
    const auto root = WriteScene(2000);
    engine::Resources::SetRoot(root);
    game::RegisterGameComponents();
    engine::Runtime runtime;
    for (auto _ : state) engine::SceneManager::LoadScene("Big");
    state.counters["objects"] = static_cast<double>(engine::GameObject::AllObjects().size());
    std::filesystem::remove_all(root);
}
BENCHMARK(LoadSceneOfTwoThousandObjects)->Unit(benchmark::kMillisecond);

} // namespace
