/*
 * Answers floor, path and ray queries on a single Detour tile. Create checks the blob, gives
 * Detour a copy of its bytes and sets up the query object and filter that the other methods use.
 * Each query first snaps its starting point to the mesh through FindNearest, and the outcome is
 * turned into a hit or a list of corners. The const queries still change the shared filter and
 * Detour's search state, so two threads must not query one object at once.
 */
#include "engine/nav/NavMeshData.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cstring>

namespace engine {

namespace {

// Size of the buffers for polygons and corners on the stack; a longer route is cut off here.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxQueryNodes = 4096;

glm::vec3 ToVec(const float* v) { return glm::vec3(v[0], v[1], v[2]); }

// Newell's normal of a polygon, facing up.
glm::vec3 PolyNormal(const dtNavMesh& mesh, dtPolyRef ref)
{
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    // Off-mesh links are polygons of two vertices and have no plane, so they get straight up, as
    // does a stale reference.
    if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly)) || poly->vertCount < 3)
        return glm::vec3(0.0f, 1.0f, 0.0f);
    glm::vec3 normal(0.0f);
    for (int i = 0; i < poly->vertCount; ++i) {
        const glm::vec3 a = ToVec(&tile->verts[poly->verts[i] * 3]);
        const glm::vec3 b = ToVec(&tile->verts[poly->verts[(i + 1) % poly->vertCount] * 3]);
        // Summed over the edges, this gives a vector along the normal, twice the area long. For
        // the unit square (0,0,0), (0,0,1), (1,0,1), (1,0,0) only the third edge adds anything, (1
        // - 0) * (1 + 1) = 2 in y, which normalises to (0, 1, 0).
        normal += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    if (normal.y < 0.0f) normal = -normal;
    const float length = glm::length(normal);
    return length > 0.0f ? normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
}

} // namespace

void NavMeshData::Deleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void NavMeshData::Deleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

// Defined here because the header only declares dtQueryFilter, and deleting the filter needs the
// full type.
NavMeshData::~NavMeshData() = default;

std::unique_ptr<NavMeshData> NavMeshData::Create(const NavMeshBlob& blob, const NavMeshBuildSettings& settings)
{
    // The size test must come before the header is copied out, or the copy would read past the end
    // of a short blob.
    if (blob.detourData.size() < sizeof(dtMeshHeader) || blob.areaCosts.empty() ||
        blob.areaCosts.size() > DT_MAX_AREAS)
        return nullptr;
    dtMeshHeader header;
    std::memcpy(&header, blob.detourData.data(), sizeof header);
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) return nullptr;

    std::unique_ptr<NavMeshData> data(new NavMeshData());
    data->settings_ = settings;
    // A copy apart from the tile below: Detour writes its links into the tile, while blob_ keeps
    // the bytes as they were given.
    data->blob_ = blob;
    data->hasLinks_ = header.offMeshConCount > 0;
    data->mesh_.reset(dtAllocNavMesh());
    data->query_.reset(dtAllocNavMeshQuery());
    if (!data->mesh_ || !data->query_) return nullptr;
    // Detour keeps a pointer into the tile bytes for the mesh's whole life and frees them itself.
    const int size = static_cast<int>(blob.detourData.size());
    auto* tile = static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(size), DT_ALLOC_PERM));
    if (!tile) return nullptr;
    std::memcpy(tile, blob.detourData.data(), blob.detourData.size());
    // Until init succeeds the tile still belongs to this function and has to be freed here;
    // afterwards the mesh frees it.
    if (dtStatusFailed(data->mesh_->init(tile, size, DT_TILE_FREE_DATA))) {
        dtFree(tile);
        return nullptr;
    }
    // The query keeps a plain pointer to the mesh. query_ is declared after mesh_ and is therefore
    // destroyed first.
    if (dtStatusFailed(data->query_->init(data->mesh_.get(), kMaxQueryNodes))) return nullptr;
    data->filter_ = std::make_unique<dtQueryFilter>();
    for (std::size_t area = 0; area < blob.areaCosts.size(); ++area)
        data->filter_->setAreaCost(static_cast<int>(area), blob.areaCosts[area]);
    return data;
}

// One filter serves every query of this mesh; each query sets its own mask on it first.
const dtQueryFilter& NavMeshData::Filter(int areaMask) const
{
    // Detour passes a polygon when its flags share a bit with this mask. Flags are 16 bits wide,
    // so higher mask bits are dropped and -1 becomes 0xffff. The returned reference changes with
    // the next call.
    filter_->setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    return *filter_;
}

glm::vec3 NavMeshData::agentQueryExtents() const
{
    // With radius 0.5, height 2 and cell size 0.25 both terms are 1, giving (1, 2, 1). For a thin
    // agent of radius 0.1 the four cells win over 0.2, so the box does not shrink below the mesh's
    // own coarseness.
    const float across = std::max(settings_.agentRadius * 2.0f, settings_.cellSize * 4.0f);
    return glm::vec3(across, settings_.agentHeight, across);
}

std::uint32_t NavMeshData::FindNearest(const glm::vec3& position, const glm::vec3& halfExtents, glm::vec3& nearest,
                                       int areaMask) const
{
    dtPolyRef ref = 0;
    // Detour reports an empty box as a success with a zero reference, so callers test the
    // reference and ignore `nearest` when it is 0.
    if (dtStatusFailed(query_->findNearestPoly(&position.x, &halfExtents.x, &Filter(areaMask), &ref, &nearest.x)))
        return 0;
    return ref;
}

bool NavMeshData::SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance,
                                 int areaMask) const
{
    hit = NavMeshHit{};
    // Written as a negation so that NaN is turned away along with negative distances.
    if (!(maxDistance >= 0.0f)) return false;
    glm::vec3 nearest(0.0f);
    const std::uint32_t ref = FindNearest(sourcePosition, glm::vec3(maxDistance), nearest, areaMask);
    if (ref == 0) return false;
    const float distance = glm::distance(sourcePosition, nearest);
    // The search box reaches further at its corners than maxDistance: with 1, a point off by 0.9
    // in both x and z lies about 1.27 away and is refused here.
    if (distance > maxDistance) return false;
    hit.position = nearest;
    hit.normal = PolyNormal(*mesh_, ref);
    hit.distance = distance;
    hit.hit = true;
    return true;
}

bool NavMeshData::CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask,
                                NavMeshPath& path) const
{
    // Cleared first, so that every early return leaves an empty, Invalid path even when the caller
    // reuses the object.
    path.corners.clear();
    path.status = NavMeshPathStatus::Invalid;
    // FindNearest sets the mask on this same filter again, which is harmless only because the mask
    // is the same.
    const dtQueryFilter& filter = Filter(areaMask);
    glm::vec3 start(0.0f);
    glm::vec3 end(0.0f);
    const dtPolyRef startRef = FindNearest(source, agentQueryExtents(), start, areaMask);
    const dtPolyRef endRef = FindNearest(target, agentQueryExtents(), end, areaMask);
    if (startRef == 0 || endRef == 0) return false;

    std::array<dtPolyRef, kMaxPathPolys> polys{};
    int polyCount = 0;
    const dtStatus status =
        query_->findPath(startRef, endRef, &start.x, &end.x, &filter, polys.data(), &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return false;
    // The second test also catches a route cut off by the buffer size. A partial path still
    // returns true, so callers must look at the status.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[polyCount - 1] != endRef;
    // A partial path ends at the point of its last polygon closest to the target.
    if (partial) query_->closestPointOnPoly(polys[polyCount - 1], &target.x, &end.x, nullptr);

    std::array<float, kMaxPathPolys * 3> corners{};
    int cornerCount = 0;
    if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, polys.data(), polyCount, corners.data(), nullptr,
                                                nullptr, &cornerCount, kMaxPathPolys)))
        return false;
    path.corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(ToVec(&corners[static_cast<std::size_t>(i) * 3]));
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return true;
}

// False means either a clear line or no floor near the source; in the second case `hit` keeps its
// default values.
bool NavMeshData::Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit, int areaMask) const
{
    hit = NavMeshHit{};
    glm::vec3 start(0.0f);
    const dtPolyRef startRef = FindNearest(source, agentQueryExtents(), start, areaMask);
    if (startRef == 0) return false;
    float t = 0.0f;
    glm::vec3 wallNormal(0.0f);
    std::array<dtPolyRef, kMaxPathPolys> polys{};
    int polyCount = 0;
    if (dtStatusFailed(query_->raycast(startRef, &start.x, &target.x, &Filter(areaMask), &t, &wallNormal.x,
                                       polys.data(), &polyCount, kMaxPathPolys)))
        return false;
    // Detour gives the fraction of the way to the wall, or a huge value when the end is reached.
    const bool blocked = t < 1.0f;
    // The ray runs over the floor plan and ignores height. From x = 2 to x = 10 with t = 0.25 it
    // stops at x = 4, at the start's height until the last polygon supplies its own.
    const glm::vec3 flatTarget(target.x, start.y, target.z);
    glm::vec3 stop = blocked ? start + (flatTarget - start) * t : flatTarget;
    if (polyCount > 0) {
        float y = stop.y;
        if (dtStatusSucceed(query_->getPolyHeight(polys[static_cast<std::size_t>(polyCount - 1)], &stop.x, &y)))
            stop.y = y;
    }
    hit.position = stop;
    hit.normal = blocked ? wallNormal : glm::vec3(0.0f);
    // Measured from the snapped start, not from `source`.
    hit.distance = glm::distance(start, stop);
    hit.hit = blocked;
    return blocked;
}

} // namespace engine
