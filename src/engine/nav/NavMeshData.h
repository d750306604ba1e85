#pragma once

#include "engine/nav/NavMeshBlob.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// A navigation mesh that Detour has taken in, with the queries the game asks of it. The mesh is
// one tile; polygon references are Detour's 32-bit ones.
class NavMeshData {
public:
    // Nothing when Detour refuses the bytes (wrong magic or version, or damaged contents).
    static std::unique_ptr<NavMeshData> Create(const NavMeshBlob& blob, const NavMeshBuildSettings& settings);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    bool SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) const;
    bool CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask, NavMeshPath& path) const;
    // True when something blocks the straight line along the floor; `hit` is where it stops.
    bool Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit, int areaMask) const;

    // The closest polygon to `position` within a box of `halfExtents`; 0 when there is none.
    std::uint32_t FindNearest(const glm::vec3& position, const glm::vec3& halfExtents, glm::vec3& nearest,
                              int areaMask) const;
    // How far around a point a query looks for the floor under or above it.
    glm::vec3 agentQueryExtents() const;
    // Whether any off-mesh link joins the mesh's floors.
    bool hasLinks() const { return hasLinks_; }

    const NavMeshBuildSettings& settings() const { return settings_; }
    const NavMeshBlob& blob() const { return blob_; }
    dtNavMesh& detourMesh() const { return *mesh_; }
    dtNavMeshQuery& query() const { return *query_; }
    // The filter for an area mask (bit n lets area n through), with the mesh's area costs.
    const dtQueryFilter& Filter(int areaMask) const;

private:
    NavMeshData() = default;

    struct Deleter {
        void operator()(dtNavMesh* mesh) const;
        void operator()(dtNavMeshQuery* query) const;
    };

    NavMeshBuildSettings settings_;
    NavMeshBlob blob_;
    std::unique_ptr<dtNavMesh, Deleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, Deleter> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    bool hasLinks_ = false;
};

} // namespace engine
