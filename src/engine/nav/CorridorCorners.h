#pragma once

#include <DetourNavMesh.h>

#include <array>

class dtNavMeshQuery;
class dtPathCorridor;

namespace engine {

// Finds the corners ahead on an agent's corridor just as dtPathCorridor::findCorners does, step for
// step and with the same arithmetic, but keeps the edges between the corridor's polygons and the
// target clamped onto its last polygon from one frame to the next: an agent walking on finds the
// same few edges and the same target every frame, and looking them up again is most of the cost.
// Both depend on the mesh alone, which never changes under an agent; Clear forgets them for a new
// mesh.
class CorridorCorners {
public:
    // The number of corners written, as dtPathCorridor::findCorners would return, or -1 when the
    // corridor leads somewhere this finder leaves to Detour (an off-mesh link, a tile border, a
    // polygon no longer linked).
    int Find(const dtPathCorridor& corridor, const dtNavMesh& mesh, const dtNavMeshQuery& query, float* cornerVerts,
             unsigned char* cornerFlags, dtPolyRef* cornerPolys, int maxCorners);
    void Clear();

private:
    struct Edge {
        dtPolyRef from = 0;
        dtPolyRef to = 0;
        float left[3] = {};
        float right[3] = {};
    };

    const Edge* EdgeBetween(dtPolyRef from, dtPolyRef to, const dtNavMesh& mesh);
    const float* ClampedTarget(dtPolyRef last, const float* target, const dtNavMeshQuery& query);

    // A corridor's funnel seldom spans more edges than this before it has its corners.
    std::array<Edge, 8> edges_{};
    std::size_t nextEdge_ = 0;
    dtPolyRef targetPoly_ = 0;
    float target_[3] = {};
    float clampedTarget_[3] = {};
};

} // namespace engine
