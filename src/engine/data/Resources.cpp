/*
 * Finds, reads and lists content files below one root folder, and keeps parsed templates in
 * memory. Outside paths are checked before they are joined to the root, and Locate is the common
 * step behind Exists, ReadText and LoadPrefab. Root and cache last for the whole program and
 * belong together: cache keys are relative to the root.
 */
#include "engine/data/Resources.h"

#include "engine/data/JsonReader.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace engine {

namespace {
std::filesystem::path& Root()
{
    static std::filesystem::path root = "content";
    return root;
}

std::unordered_map<std::string, std::shared_ptr<const Prefab::Asset>>& PrefabCache()
{
    static std::unordered_map<std::string, std::shared_ptr<const Prefab::Asset>> cache;
    return cache;
}

bool IsSafeResourcePath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        // Whole segments are compared: "a/../b" is refused at its second segment, while "a..b"
        // passes. When no slash is left, min turns npos into the path's end.
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}
} // namespace

void Resources::SetRoot(std::filesystem::path root)
{
    Root() = std::move(root);
    // The same key may name a different file under the new root.
    ClearCache();
}

const std::filesystem::path& Resources::root() { return Root(); }

std::optional<std::filesystem::path> Resources::Locate(std::string_view pathWithExtension)
{
    if (!IsSafeResourcePath(pathWithExtension)) return std::nullopt;
    std::filesystem::path file = Root() / std::filesystem::path(std::string(pathWithExtension));
    std::error_code error;
    // With an error code passed in, a file system failure counts as "not there" and doesn't throw.
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    return file;
}

bool Resources::Exists(std::string_view pathWithExtension) { return Locate(pathWithExtension).has_value(); }

std::optional<std::string> Resources::ReadText(std::string_view pathWithExtension)
{
    const auto file = Locate(pathWithExtension);
    if (!file) return std::nullopt;
    std::ifstream stream(*file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::ostringstream text;
    text << stream.rdbuf();
    return std::move(text).str();
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view extension)
{
    std::vector<std::string> found;
    if (!folder.empty() && !IsSafeResourcePath(folder)) return found;
    const std::filesystem::path directory = Root() / std::filesystem::path(std::string(folder));
    std::error_code error;
    // A folder that can't be opened yields no entries. Subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        // The extension includes its dot, as in ".json".
        if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
        std::string path = folder.empty() ? "" : std::string(folder) + "/";
        // The extension is dropped, so a listed template path fits LoadPrefab, which adds ".json"
        // itself.
        found.push_back(path + entry.path().stem().string());
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

Prefab Resources::LoadPrefab(std::string_view path)
{
    auto& cache = PrefabCache();
    const std::string key(path);
    if (const auto cached = cache.find(key); cached != cache.end()) return Prefab(cached->second);
    const std::string fileName = key + ".json";
    const auto text = ReadText(fileName);
    // A miss isn't cached, so a file added later is found.
    if (!text) return {};
    auto asset = std::make_shared<Prefab::Asset>();
    asset->path = key;
    asset->source = fileName; // messages name the file as authors know it
    // Parsed before it is cached: if this throws, no half-filled entry stays behind.
    asset->root = JsonReader::Parse(*text, asset->source);
    cache.emplace(key, asset);
    return Prefab(std::move(asset));
}

// Prefabs still in use share ownership of their assets and stay valid, but compare unequal to a
// reloaded one.
void Resources::ClearCache() { PrefabCache().clear(); }

} // namespace engine
