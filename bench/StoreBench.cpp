/*
 * Times single writes and reads of a file-backed key-value store. Each benchmark opens a FileStore
 * of its own and builds its keys before the timed loop, then walks through them by index modulo
 * their number. After the first thousand writes the loop therefore overwrites keys that are
 * already there instead of adding new ones.
 */
#include "engine/store/KeyValueStore.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

// A file-backed store in a folder of its own, removed afterwards.
class FileStore {
public:
    FileStore() : folder_(fs::temp_directory_path() / fmt::format("fireline-bench-store-{}-{}", ::getpid(), nextId_++))
    {
        // Process ids are reused, so a run that was cut short may have left a folder of this name.
        // Removing it makes the store start empty.
        fs::remove_all(folder_);
        store_ = KeyValueStore::Open(folder_ / "prefs.sqlite");
    }
    ~FileStore()
    {
        // The store is closed before its folder is removed. The removal takes an error code
        // because an exception leaving a destructor would end the program.
        store_.reset();
        std::error_code error;
        fs::remove_all(folder_, error);
    }
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    KeyValueStore& store() { return *store_; }

private:
    static inline int nextId_ = 0;
    fs::path folder_;
    std::unique_ptr<KeyValueStore> store_;
};

// About as many keys as a settings screen plus progress and statistics would hold.
std::vector<std::string> Keys(std::string_view prefix)
{
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i) keys.push_back(fmt::format("{}.setting_{}", prefix, i));
    return keys;
}

void SetInt(benchmark::State& state)
{
    FileStore file;
    const auto keys = Keys("int");
    int i = 0;
    for (auto _ : state) {
        file.store().SetInt(keys[static_cast<std::size_t>(i) % keys.size()], i);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SetInt);

void SetString(benchmark::State& state)
{
    FileStore file;
    const auto keys = Keys("string");
    const std::string value = "a player name of some length";
    std::size_t i = 0;
    for (auto _ : state) file.store().SetString(keys[i++ % keys.size()], value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SetString);

void Get(benchmark::State& state, bool hit)
{
    FileStore file;
    const auto keys = Keys("int");
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) file.store().SetInt(keys[static_cast<std::size_t>(i)], i);
    // A miss searches the same filled store as a hit, with keys such as "absent.setting_0" that
    // were not written to it.
    const auto looked = hit ? keys : Keys("absent");
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(file.store().GetInt(looked[i++ % looked.size()], -1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(Get, Hit, true);
BENCHMARK_CAPTURE(Get, Miss, false);

} // namespace
