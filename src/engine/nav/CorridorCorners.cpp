#include "engine/nav/CorridorCorners.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cstring>

namespace engine {

namespace {

// Corners closer than this to the agent are passed already.
constexpr float kPassedCorner = 0.01f;
// An agent this close to the first edge counts as on it.
constexpr float kOnFirstEdge = 0.001f;

// Adds a corner; false once the path is full or has reached its end. A corner where the last one
// is takes its place.
bool Append(const float* position, unsigned char flags, dtPolyRef poly, float* verts, unsigned char* flagsOut,
            dtPolyRef* polys, int& count, int maxCount)
{
    if (count > 0 && dtVequal(&verts[(count - 1) * 3], position)) {
        flagsOut[count - 1] = flags;
        polys[count - 1] = poly;
        return true;
    }
    dtVcopy(&verts[count * 3], position);
    flagsOut[count] = flags;
    polys[count] = poly;
    ++count;
    return count < maxCount && flags != DT_STRAIGHTPATH_END;
}

// The agent's position clamped onto its polygon as Detour clamps it: one inside stays where it is,
// which Detour's crossing test decides, and only for one outside is the nearest edge point sought.
bool ClampOntoPolygon(dtPolyRef ref, const float* position, const dtNavMesh& mesh, const dtNavMeshQuery& query,
                      float* clamped)
{
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) return false;
    bool inside = false;
    for (int i = 0, j = poly->vertCount - 1; i < poly->vertCount; j = i++) {
        const float* vi = &tile->verts[poly->verts[i] * 3];
        const float* vj = &tile->verts[poly->verts[j] * 3];
        if (((vi[2] > position[2]) != (vj[2] > position[2])) &&
            (position[0] < (vj[0] - vi[0]) * (position[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            inside = !inside;
    }
    if (!inside) return dtStatusSucceed(query.closestPointOnPolyBoundary(ref, position, clamped));
    dtVcopy(clamped, position);
    return true;
}

} // namespace

void CorridorCorners::Clear()
{
    edges_ = {};
    nextEdge_ = 0;
    targetPoly_ = 0;
}

const CorridorCorners::Edge* CorridorCorners::EdgeBetween(dtPolyRef from, dtPolyRef to, const dtNavMesh& mesh)
{
    for (const Edge& edge : edges_)
        if (edge.from == from && edge.to == to && from != 0) return &edge;
    const dtMeshTile* fromTile = nullptr;
    const dtPoly* fromPoly = nullptr;
    const dtMeshTile* toTile = nullptr;
    const dtPoly* toPoly = nullptr;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(from, &fromTile, &fromPoly)) ||
        dtStatusFailed(mesh.getTileAndPolyByRef(to, &toTile, &toPoly)) ||
        fromPoly->getType() != DT_POLYTYPE_GROUND || toPoly->getType() != DT_POLYTYPE_GROUND)
        return nullptr;
    const dtLink* link = nullptr;
    for (unsigned int i = fromPoly->firstLink; i != DT_NULL_LINK; i = fromTile->links[i].next) {
        if (fromTile->links[i].ref == to) {
            link = &fromTile->links[i];
            break;
        }
    }
    // Links across a tile border may cover part of the edge only.
    if (!link || link->side != 0xff) return nullptr;
    Edge& edge = edges_[nextEdge_];
    nextEdge_ = (nextEdge_ + 1) % edges_.size();
    edge.from = from;
    edge.to = to;
    dtVcopy(edge.left, &fromTile->verts[fromPoly->verts[link->edge] * 3]);
    dtVcopy(edge.right, &fromTile->verts[fromPoly->verts[(link->edge + 1) % fromPoly->vertCount] * 3]);
    return &edge;
}

const float* CorridorCorners::ClampedTarget(dtPolyRef last, const float* target, const dtNavMeshQuery& query)
{
    if (targetPoly_ != 0 && targetPoly_ == last && std::memcmp(target_, target, sizeof(target_)) == 0)
        return clampedTarget_;
    targetPoly_ = 0;
    if (dtStatusFailed(query.closestPointOnPolyBoundary(last, target, clampedTarget_))) return nullptr;
    targetPoly_ = last;
    dtVcopy(target_, target);
    return clampedTarget_;
}

// Detour's funnel: the way is pulled taut through the edges between the corridor's polygons,
// from the agent's position clamped onto the first polygon to the target clamped onto the last,
// and each portal end the funnel closes on becomes a corner.
int CorridorCorners::Find(const dtPathCorridor& corridor, const dtNavMesh& mesh, const dtNavMeshQuery& query,
                          float* cornerVerts, unsigned char* cornerFlags, dtPolyRef* cornerPolys, int maxCorners)
{
    const dtPolyRef* path = corridor.getPath();
    const int pathCount = corridor.getPathCount();
    const float* position = corridor.getPos();
    if (pathCount <= 0 || maxCorners <= 0 || !path[0] || !dtVisfinite(position) || !dtVisfinite(corridor.getTarget()))
        return -1;
    float start[3];
    if (!ClampOntoPolygon(path[0], position, mesh, query, start)) return -1;
    const float* end = ClampedTarget(path[pathCount - 1], corridor.getTarget(), query);
    if (!end) return -1;

    int count = 0;
    bool more = Append(start, DT_STRAIGHTPATH_START, path[0], cornerVerts, cornerFlags, cornerPolys, count, maxCorners);
    if (more && pathCount > 1) {
        float apex[3];
        float funnelLeft[3];
        float funnelRight[3];
        dtVcopy(apex, start);
        dtVcopy(funnelLeft, apex);
        dtVcopy(funnelRight, apex);
        int leftIndex = 0;
        int rightIndex = 0;
        dtPolyRef leftPoly = path[0];
        dtPolyRef rightPoly = path[0];
        for (int i = 0; i < pathCount && more; ++i) {
            const float* left = end;
            const float* right = end;
            if (i + 1 < pathCount) {
                const Edge* edge = EdgeBetween(path[i], path[i + 1], mesh);
                if (!edge) return -1;
                left = edge->left;
                right = edge->right;
                float along = 0.0f;
                if (i == 0 && dtDistancePtSegSqr2D(apex, left, right, along) < dtSqr(kOnFirstEdge)) continue;
            }
            const dtPolyRef entered = i + 1 < pathCount ? path[i + 1] : 0;
            if (dtTriArea2D(apex, funnelRight, right) <= 0.0f) {
                if (dtVequal(apex, funnelRight) || dtTriArea2D(apex, funnelLeft, right) > 0.0f) {
                    dtVcopy(funnelRight, right);
                    rightPoly = entered;
                    rightIndex = i;
                } else {
                    // The funnel closes on its left side: a corner there, and on from it.
                    dtVcopy(apex, funnelLeft);
                    more = Append(apex, leftPoly ? 0 : DT_STRAIGHTPATH_END, leftPoly, cornerVerts, cornerFlags,
                                  cornerPolys, count, maxCorners);
                    dtVcopy(funnelLeft, apex);
                    dtVcopy(funnelRight, apex);
                    rightIndex = leftIndex;
                    i = leftIndex;
                    continue;
                }
            }
            if (dtTriArea2D(apex, funnelLeft, left) >= 0.0f) {
                if (dtVequal(apex, funnelLeft) || dtTriArea2D(apex, funnelRight, left) < 0.0f) {
                    dtVcopy(funnelLeft, left);
                    leftPoly = entered;
                    leftIndex = i;
                } else {
                    dtVcopy(apex, funnelRight);
                    more = Append(apex, rightPoly ? 0 : DT_STRAIGHTPATH_END, rightPoly, cornerVerts, cornerFlags,
                                  cornerPolys, count, maxCorners);
                    dtVcopy(funnelLeft, apex);
                    dtVcopy(funnelRight, apex);
                    leftIndex = rightIndex;
                    i = rightIndex;
                    continue;
                }
            }
        }
    }
    if (more) Append(end, DT_STRAIGHTPATH_END, 0, cornerVerts, cornerFlags, cornerPolys, count, maxCorners);

    // Corners the agent is on are behind it.
    while (count > 0 && dtVdist2DSqr(&cornerVerts[0], position) <= dtSqr(kPassedCorner)) {
        --count;
        std::memmove(cornerFlags, cornerFlags + 1, sizeof(unsigned char) * static_cast<std::size_t>(count));
        std::memmove(cornerPolys, cornerPolys + 1, sizeof(dtPolyRef) * static_cast<std::size_t>(count));
        std::memmove(cornerVerts, cornerVerts + 3, sizeof(float) * 3 * static_cast<std::size_t>(count));
    }
    return count;
}

} // namespace engine
