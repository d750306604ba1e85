#pragma once

#include "engine/data/Prefab.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// All content is reached through here, by resource path relative to the content folder
// ("UIInterface/ShopPlane", "DataConfig/EquipData"), so that an Android build can read the same
// paths from its package. Paths are forward-slashed and may not climb out of the content folder.
class Resources {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& root();

    // The text of a file, the extension included in the path; nothing when it is missing.
    static std::optional<std::string> ReadText(std::string_view pathWithExtension);
    static bool Exists(std::string_view pathWithExtension);
    // Resource paths (without extension) of the files with that extension in a folder, sorted.
    static std::vector<std::string> List(std::string_view folder, std::string_view extension);

    // The template stored at `path` + ".json"; an empty Prefab when there is none. A file that
    // exists but is not valid JSON throws JsonError.
    static Prefab LoadPrefab(std::string_view path);
    static void ClearCache();

private:
    static std::optional<std::filesystem::path> Locate(std::string_view pathWithExtension);
};

} // namespace engine
