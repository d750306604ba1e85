#pragma once

#include "engine/nav/NavMeshBlob.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshLinkInput.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Voxelises world geometry and turns the floor it finds into one Detour tile. Solid boxes are
// rasterised as full columns so that their insides never count as floor. Geometry with bad
// numbers or indices, and settings that make no sense, are reported (naming `what`) and rejected.
class NavMeshBuilder {
public:
    static std::optional<NavMeshBlob> Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
                                            const std::vector<NavMeshLinkInput>& links, std::string_view what);
};

} // namespace engine
