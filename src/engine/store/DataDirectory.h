#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// Where an installation keeps its data: $XDG_DATA_HOME/fireline, else ~/.local/share/fireline,
// unless the command line names a folder.
class DataDirectory {
public:
    // Creates the folder. Throws std::runtime_error naming it when it cannot be created, or when
    // no folder is named and neither XDG_DATA_HOME nor HOME is set.
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& overridePath = std::nullopt);
    // The key-value store's database inside a data folder.
    static std::filesystem::path StoreFile(const std::filesystem::path& dataDirectory);
};

} // namespace engine
