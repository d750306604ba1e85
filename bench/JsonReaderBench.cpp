/*
 * Compares the speed of engine::JsonReader with that of nlohmann::json on one and the same
 * generated scene text. SceneText builds the text on first use and gives both benchmarks a
 * reference to it, so their bytes per second can be set side by side. Each parsed tree is
 * destroyed inside its iteration, so freeing it is part of the measured time.
 */
#include "engine/data/JsonReader.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

// A scene file as the editor writes them: indented, 2,000 objects, each with a transform, a few
// components and sometimes children. Deterministic, so runs compare.
const std::string& SceneText()
{
    // A local static, built on the first call and only returned afterwards. The benchmarks fetch
    // it before their loops, which keeps the generation out of the timing.
    static const std::string text = [] {
        // ordered_json writes keys in the order they are inserted, where plain json would sort
        // them by name.
        nlohmann::ordered_json objects = nlohmann::ordered_json::array();
        const auto transform = [](nlohmann::ordered_json& object, int i) {
            // For i = 10 this gives position (2.5, 4.5, -1.25) and, below, a rotation of 370 % 360
            // = 10 about y.
            object["position"] = {i * 0.25, (i % 7) * 1.5, -i * 0.125};
            object["rotation"] = {0.0, (i * 37) % 360, 0.0};
            object["scale"] = {1, 1, 1};
        };
        for (int i = 0; i < 2000; ++i) {
            nlohmann::ordered_json object;
            object["name"] = "Prop_" + std::to_string(i);
            object["active"] = i % 11 != 0;
            transform(object, i);
            nlohmann::ordered_json components = nlohmann::ordered_json::array();
            // In a braced list, nlohmann reads pairs that all start with a string as an object,
            // and a plain list such as {1.0, 1.0, 1.0} as an array.
            components.push_back({{"type", "MeshRenderer"}, {"mesh", "Models/crate.obj"},
                                  {"material", "Materials/Wood"}, {"castShadows", true}});
            components.push_back({{"type", "BoxCollider"}, {"size", {1.0, 1.0, 1.0}}, {"isTrigger", false}});
            if (i % 4 == 0) components.push_back({{"type", "AudioSource"}, {"clip", "Sounds/creak.wav"}, {"volume", 0.8}});
            object["components"] = components;
            nlohmann::ordered_json children = nlohmann::ordered_json::array();
            // Gives 0, 1 or 2 children in turn; object 5 gets Part_0 and Part_1, placed by the
            // numbers 5 and 6.
            for (int c = 0; c < i % 3; ++c) {
                nlohmann::ordered_json child;
                child["name"] = "Part_" + std::to_string(c);
                transform(child, i + c);
                child["components"] = nlohmann::ordered_json::array();
                child["children"] = nlohmann::ordered_json::array();
                children.push_back(child);
            }
            object["children"] = children;
            objects.push_back(object);
        }
        nlohmann::ordered_json scene;
        scene["name"] = "BenchScene";
        scene["objects"] = objects;
        // The indent of 2 puts much white space into the text, which both parsers must skip and
        // which counts in the byte rate.
        return scene.dump(2);
    }();
    return text;
}

void BM_JsonReaderParse(benchmark::State& state)
{
    const std::string& text = SceneText();
    for (auto _ : state) {
        engine::JsonValue root = engine::JsonReader::Parse(text, "Scenes/Bench.json");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_JsonReaderParse)->Unit(benchmark::kMillisecond);

// The parser we write JSON with, reading the same text, as a yardstick.
void BM_NlohmannParse(benchmark::State& state)
{
    const std::string& text = SceneText();
    for (auto _ : state) {
        nlohmann::json root = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

} // namespace
