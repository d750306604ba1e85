#pragma once

#include "engine/nav/NavMeshBlob.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshLinkInput.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Built navigation meshes on disk, one file per key, the key being a hash of everything that goes
// into a build. A file is only handed on after its header (magic, version, key, sizes) and a
// checksum of its contents agree; anything else is reported, ignored and written anew.
// With no folder set, nothing is cached.
class NavMeshCache {
public:
    static void SetFolder(std::filesystem::path folder);
    static const std::filesystem::path& folder();

    // Stable across runs and machines of the same byte order: it hashes the bits of the numbers.
    static std::uint64_t Key(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
                             const std::vector<NavMeshLinkInput>& links);
    static std::filesystem::path FileFor(std::uint64_t key);

    static std::optional<NavMeshBlob> Load(std::uint64_t key);
    static void Store(std::uint64_t key, const NavMeshBlob& blob);

    // The cached mesh when there is a sound one, else a fresh build that is then cached.
    // `fromCache` tells which of the two it was.
    static std::optional<NavMeshBlob> LoadOrBuild(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
                                                  const std::vector<NavMeshLinkInput>& links, std::string_view what,
                                                  bool& fromCache);

private:
    static inline std::filesystem::path folder_;
};

} // namespace engine
