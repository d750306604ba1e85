/*
 * Turns world-space triangles, solid boxes and off-mesh links into the bytes of a single Detour
 * tile. Settings and geometry are checked first; then Recast voxelises the surfaces, the boxes are
 * filled in the same heightfield, and the walkable tops are filtered, shrunk by the agent radius
 * and traced into polygons. Link costs become area indices in one table with the floor's. Each
 * stage reads what the one before it produced, so their order is fixed.
 */
#include "engine/nav/NavMeshBuilder.h"

#include "engine/core/Log.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

namespace engine {

namespace {

// Detour keeps area indices in six bits.
constexpr int kMaxAreas = 64;
constexpr int kVertsPerPoly = 6;
// Beyond this the heightfield alone would take hundreds of megabytes.
constexpr long long kMaxCells = 16LL * 1024 * 1024;

template <class T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* object) const { Free(object); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The tests are negated because NaN fails every ordered comparison: !(value > 0) rejects it where
// value <= 0 would let it through. Build divides by the cell sizes, so zero must not get past here
// either.
bool CheckSettings(const NavMeshBuildSettings& settings, std::string_view what)
{
    const std::array<std::pair<const char*, float>, 4> positive{{{"agentRadius", settings.agentRadius},
                                                                {"agentHeight", settings.agentHeight},
                                                                {"cellSize", settings.cellSize},
                                                                {"cellHeight", settings.cellHeight}}};
    for (const auto& [field, value] : positive) {
        if (!(value > 0.0f) || !std::isfinite(value)) {
            Log::Error("Navigation mesh of {}: {} must be a positive number", what, field);
            return false;
        }
    }
    if (!(settings.agentMaxClimb >= 0.0f) || !std::isfinite(settings.agentMaxClimb)) {
        Log::Error("Navigation mesh of {}: agentMaxClimb must be zero or more", what);
        return false;
    }
    if (!(settings.agentMaxSlope >= 0.0f && settings.agentMaxSlope < 90.0f)) {
        Log::Error("Navigation mesh of {}: agentMaxSlope must be from 0 up to 90 degrees", what);
        return false;
    }
    return true;
}

// Build uses the triangle indices unchecked after this, and one infinite coordinate would ruin the
// grid's bounds. Empty lists pass; Build turns down an input without triangles once the box faces
// are added.
bool CheckGeometry(const NavMeshBuildInput& input, std::string_view what)
{
    for (std::size_t i = 0; i < input.vertices.size(); ++i) {
        if (!Finite(input.vertices[i])) {
            Log::Error("Navigation mesh of {}: vertex {} is not a finite point", what, i);
            return false;
        }
    }
    if (input.triangles.size() % 3 != 0) {
        Log::Error("Navigation mesh of {}: {} triangle indices are not a whole number of triangles", what,
                   input.triangles.size());
        return false;
    }
    for (std::size_t i = 0; i < input.triangles.size(); ++i) {
        const int index = input.triangles[i];
        if (index < 0 || static_cast<std::size_t>(index) >= input.vertices.size()) {
            Log::Error("Navigation mesh of {}: triangle {} names vertex {} of {}", what, i / 3, index,
                       input.vertices.size());
            return false;
        }
    }
    for (std::size_t i = 0; i < input.solidBoxes.size(); ++i) {
        const NavigationBox& box = input.solidBoxes[i];
        const bool rotationFinite = std::isfinite(box.rotation.w) && std::isfinite(box.rotation.x) &&
                                    std::isfinite(box.rotation.y) && std::isfinite(box.rotation.z);
        if (!Finite(box.center) || !Finite(box.halfExtents) || !rotationFinite ||
            glm::length(box.rotation) < 1e-6f) {
            Log::Error("Navigation mesh of {}: solid box {} has a centre, size or rotation that is not a number",
                       what, i);
            return false;
        }
    }
    return true;
}

// Bit 0 of the corner number picks the side along x, bit 1 along y and bit 2 along z, so corner 5
// (binary 101) is at +x, -y, +z. The face table in Build relies on this numbering. The rotation
// must have unit length, or the box comes out distorted.
std::array<glm::vec3, 8> BoxCorners(const NavigationBox& box, const glm::quat& rotation)
{
    std::array<glm::vec3, 8> corners;
    const glm::vec3 h = glm::abs(box.halfExtents);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        corners[static_cast<std::size_t>(i)] = box.center + rotation * local;
    }
    return corners;
}

// Walkability by the slope alone, whichever way a triangle is wound: colliders hand over their
// surfaces in no agreed winding, and the underside of a closed shape lies inside its own spans.
unsigned char SlopeArea(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float cosMaxSlope)
{
    // A triangle squashed to a line or a point has a zero cross product; it is left unwalkable,
    // which also avoids dividing by zero. Otherwise |normal.y| / length is the cosine of the
    // slope: a 30 degree ramp gives 0.87, above the 0.71 of a 45 degree limit.
    const glm::vec3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    if (length <= 0.0f) return RC_NULL_AREA;
    return std::fabs(normal.y) / length >= cosMaxSlope ? RC_WALKABLE_AREA : RC_NULL_AREA;
}

// Fills every column of the grid whose centre line passes through the box from where it enters
// to where it leaves. The box's faces are rasterised as well, so columns along its rim, whose
// centres miss it, still get its walls and top.
void FillBox(rcContext& context, rcHeightfield& field, const NavigationBox& box, const glm::quat& rotation,
             float cosMaxSlope, int mergeThreshold)
{
    const glm::vec3 h = glm::abs(box.halfExtents);
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : BoxCorners(box, rotation)) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    const glm::quat inverse = glm::inverse(rotation);
    const glm::vec3 direction = inverse * glm::vec3(0.0f, 1.0f, 0.0f);
    // The box's world bounds, cut to the grid, limit the columns to test. A low.x 1.1 m past the
    // grid's edge with 0.25 m cells starts at column 4 (1.1 / 0.25 = 4.4). A box wholly outside
    // leaves an empty range.
    const int x0 = std::max(0, static_cast<int>(std::floor((low.x - field.bmin[0]) / field.cs)));
    const int x1 = std::min(field.width - 1, static_cast<int>(std::floor((high.x - field.bmin[0]) / field.cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((low.z - field.bmin[2]) / field.cs)));
    const int z1 = std::min(field.height - 1, static_cast<int>(std::floor((high.z - field.bmin[2]) / field.cs)));
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            // The line starts at world height 0 and its direction has unit length, so enter and
            // leave are world heights themselves. An unrotated box centred at height 1 with a half
            // height of 0.5 has origin.y = -1 and gives 0.5 and 1.5.
            const glm::vec3 column(field.bmin[0] + (static_cast<float>(x) + 0.5f) * field.cs, 0.0f,
                                   field.bmin[2] + (static_cast<float>(z) + 0.5f) * field.cs);
            const glm::vec3 origin = inverse * (column - box.center);
            float enter = std::numeric_limits<float>::lowest();
            float leave = std::numeric_limits<float>::max();
            int leaveAxis = 1;
            float leaveSide = 1.0f;
            bool inside = true;
            for (int axis = 0; axis < 3 && inside; ++axis) {
                // A line parallel to this pair of faces is between them for its whole length or
                // misses the box, and dividing by the near-zero direction would give no usable
                // heights.
                if (std::fabs(direction[axis]) < 1e-6f) {
                    inside = std::fabs(origin[axis]) <= h[axis];
                    continue;
                }
                float t0 = (-h[axis] - origin[axis]) / direction[axis];
                float t1 = (h[axis] - origin[axis]) / direction[axis];
                const float side = direction[axis] > 0.0f ? 1.0f : -1.0f;
                if (t0 > t1) std::swap(t0, t1);
                enter = std::max(enter, t0);
                // The line is out of the box once it passes the first exit face, so the smallest
                // t1 wins, and its axis and side name the face on top of this column.
                if (t1 < leave) {
                    leave = t1;
                    leaveAxis = axis;
                    leaveSide = side;
                }
            }
            if (!inside || enter >= leave) continue;
            glm::vec3 localNormal(0.0f);
            localNormal[leaveAxis] = leaveSide;
            // Turned back to the world, the exit face's normal gives the slope an agent would
            // stand on. The top face of a box tilted by 30 degrees has 0.87 here: walkable under a
            // 45 degree limit (0.71), not under a 20 degree one (0.94).
            const float topSlope = (rotation * localNormal).y;
            const unsigned char area = topSlope >= cosMaxSlope ? RC_WALKABLE_AREA : RC_NULL_AREA;
            // Heights are rounded outwards to whole cells. With the grid's bottom at -0.0999 and
            // 0.1 m cells, a box from 0.5 to 1.5 gets spanMin 5 (from 5.999) and spanMax 16 (from
            // 15.999). The bound spanMin + 1 keeps a very thin box one cell thick.
            const int spanMin = std::clamp(static_cast<int>(std::floor((enter - field.bmin[1]) / field.ch)), 0,
                                           RC_SPAN_MAX_HEIGHT);
            const int spanMax = std::clamp(static_cast<int>(std::ceil((leave - field.bmin[1]) / field.ch)),
                                           spanMin + 1, RC_SPAN_MAX_HEIGHT);
            rcAddSpan(&context, field, x, z, static_cast<unsigned short>(spanMin),
                      static_cast<unsigned short>(spanMax), area, mergeThreshold);
        }
    }
}

struct LinkTable {
    std::vector<float> verts;
    std::vector<float> radii;
    std::vector<unsigned char> directions;
    std::vector<unsigned char> areas;
    std::vector<unsigned short> flags;
    std::vector<unsigned int> ids;
};

// Links with a cost override each need an area whose cost is that override; equal overrides share.
LinkTable MakeLinks(const std::vector<NavMeshLinkInput>& links, float radius, std::vector<float>& areaCosts,
                    std::string_view what)
{
    LinkTable table;
    for (std::size_t i = 0; i < links.size(); ++i) {
        const NavMeshLinkInput& link = links[i];
        if (!Finite(link.start) || !Finite(link.end)) {
            Log::Error("Navigation mesh of {}: off-mesh link {} has an end that is not a finite point", what, i);
            continue;
        }
        unsigned char area = 0;
        // A negative or non-finite override counts as none, and the link stays in area 0 at the
        // floor's cost.
        if (link.costOverride >= 0.0f && std::isfinite(link.costOverride)) {
            // The search skips area 0, so an override of 1 gets an area of its own. It needs the
            // floor's cost to be in the list already, as Build sees to. With costs {1, 3}, an
            // override of 3 reuses area 1 and one of 5 becomes area 2.
            const auto known = std::find(areaCosts.begin() + 1, areaCosts.end(), link.costOverride);
            if (known != areaCosts.end()) {
                area = static_cast<unsigned char>(known - areaCosts.begin());
            } else if (areaCosts.size() < kMaxAreas) {
                area = static_cast<unsigned char>(areaCosts.size());
                areaCosts.push_back(link.costOverride);
            } else {
                Log::Error("Navigation mesh of {}: too many different link costs; link {} keeps the walking cost",
                           what, i);
            }
        }
        table.verts.insert(table.verts.end(), {link.start.x, link.start.y, link.start.z, link.end.x, link.end.y,
                                               link.end.z});
        table.radii.push_back(radius);
        table.directions.push_back(link.biDirectional ? DT_OFFMESH_CON_BIDIR : 0);
        table.areas.push_back(area);
        table.flags.push_back(1);
        // The id is the link's position in the input, not in this table: when link 1 of three is
        // dropped, the others keep ids 0 and 2.
        table.ids.push_back(static_cast<unsigned int>(i));
    }
    return table;
}

} // namespace

std::optional<NavMeshBlob> NavMeshBuilder::Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
                                                 const std::vector<NavMeshLinkInput>& links, std::string_view what)
{
    if (!CheckSettings(settings, what) || !CheckGeometry(input, what)) return std::nullopt;

    std::vector<glm::quat> rotations;
    rotations.reserve(input.solidBoxes.size());
    for (const NavigationBox& box : input.solidBoxes) rotations.push_back(glm::normalize(box.rotation));

    // Box faces join the triangle soup; their insides are filled separately below.
    std::vector<float> verts;
    verts.reserve((input.vertices.size() + input.solidBoxes.size() * 8) * 3);
    for (const glm::vec3& v : input.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    std::vector<int> tris(input.triangles);
    static constexpr std::array<int, 36> kBoxFaces{0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                                   2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    for (std::size_t b = 0; b < input.solidBoxes.size(); ++b) {
        const int first = static_cast<int>(verts.size() / 3);
        for (const glm::vec3& corner : BoxCorners(input.solidBoxes[b], rotations[b]))
            verts.insert(verts.end(), {corner.x, corner.y, corner.z});
        for (int index : kBoxFaces) tris.push_back(first + index);
    }
    const int vertexCount = static_cast<int>(verts.size() / 3);
    const int triangleCount = static_cast<int>(tris.size() / 3);
    if (triangleCount == 0) {
        Log::Error("Navigation mesh of {}: there is no geometry to build from", what);
        return std::nullopt;
    }

    const float cs = settings.cellSize;
    const float ch = settings.cellHeight;
    // Agent sizes in whole cells, rounded to the strict side: height and radius up, climb down.
    // The defaults give 20 cells of height, 4 of climb and 2 of radius; a radius of 0.6 would take
    // 3.
    const int walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
    const int walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / ch));
    const int walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
    const float cosMaxSlope = std::cos(settings.agentMaxSlope / 180.0f * 3.14159265f);

    float bmin[3];
    float bmax[3];
    rcCalcBounds(verts.data(), vertexCount, bmin, bmax);
    // A span's top is rounded up to the next cell boundary, and a flat surface lying exactly on a
    // boundary is given a whole cell of thickness above it. Starting the grid just short of a cell
    // below the geometry puts such surfaces (floors at the same height as the lowest point, or a
    // whole number of cells above it) a thousandth of a cell under their span tops, not a cell.
    bmin[1] -= settings.cellHeight * 0.999f;
    int width = 0;
    int height = 0;
    rcCalcGridSize(bmin, bmax, cs, &width, &height);
    // Geometry narrower than half a cell along one axis, such as a single upright wall, rounds to
    // 0 cells there.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Widened before multiplying, since width * height could overflow an int. The cap equals a
    // 4096 x 4096 grid, 1024 m a side at 0.25 m cells; the second test keeps span heights within
    // the bits Recast has for them.
    if (static_cast<long long>(width) * height > kMaxCells || (bmax[1] - bmin[1]) / ch > RC_SPAN_MAX_HEIGHT) {
        Log::Error("Navigation mesh of {}: a grid of {} x {} cells of {} m is too large; raise cellSize or cellHeight",
                   what, width, height, cs);
        return std::nullopt;
    }

    rcContext context(false);
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, width, height, bmin, bmax, cs, ch)) {
        Log::Error("Navigation mesh of {}: out of memory for the heightfield", what);
        return std::nullopt;
    }
    std::vector<unsigned char> triangleAreas(static_cast<std::size_t>(triangleCount));
    auto vertex = [&](int index) { return glm::vec3(verts[index * 3], verts[index * 3 + 1], verts[index * 3 + 2]); };
    for (int t = 0; t < triangleCount; ++t)
        triangleAreas[static_cast<std::size_t>(t)] =
            SlopeArea(vertex(tris[t * 3]), vertex(tris[t * 3 + 1]), vertex(tris[t * 3 + 2]), cosMaxSlope);
    if (!rcRasterizeTriangles(&context, verts.data(), vertexCount, tris.data(), triangleAreas.data(), triangleCount,
                              *solid, walkableClimb)) {
        Log::Error("Navigation mesh of {}: rasterising the geometry failed", what);
        return std::nullopt;
    }
    for (std::size_t b = 0; b < input.solidBoxes.size(); ++b)
        FillBox(context, *solid, input.solidBoxes[b], rotations[b], cosMaxSlope, walkableClimb);

    // The first filter makes low obstacles within climbing height walkable, and it must come
    // before the ledge filter, whose verdicts it would otherwise overturn. The last one drops
    // floor without room for the agent's height above it.
    rcFilterLowHangingWalkableObstacles(&context, walkableClimb, *solid);
    rcFilterLedgeSpans(&context, walkableHeight, walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, walkableHeight, *solid);

    CompactHeightfield compact(rcAllocCompactHeightfield());
    // Erosion comes before the distance field and the regions, so these cover just the floor where
    // an agent's centre may stand, and rcBuildRegions needs the distance field. Isolated regions
    // below 64 cells (4 square metres at 0.25 m cells) are dropped, and those below 400 are merged
    // into neighbours where possible.
    if (!compact || !rcBuildCompactHeightfield(&context, walkableHeight, walkableClimb, *solid, *compact) ||
        !rcErodeWalkableArea(&context, walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) || !rcBuildRegions(&context, *compact, 0, 8 * 8, 20 * 20)) {
        Log::Error("Navigation mesh of {}: partitioning the floor failed", what);
        return std::nullopt;
    }
    solid.reset();

    ContourSet contours(rcAllocContourSet());
    PolyMesh polys(rcAllocPolyMesh());
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    // rcBuildContours takes cells: outlines may stray by 1.3, and wall edges are split at 12 m (48
    // cells of 0.25 m). rcBuildPolyMeshDetail takes world units: heights are sampled every six
    // cells, with an error of up to one cell height.
    if (!contours || !polys || !detail ||
        !rcBuildContours(&context, *compact, 1.3f, static_cast<int>(12.0f / cs), *contours,
                         RC_CONTOUR_TESS_WALL_EDGES) ||
        !rcBuildPolyMesh(&context, *contours, kVertsPerPoly, *polys) ||
        !rcBuildPolyMeshDetail(&context, *polys, *compact, cs * 6.0f, ch, *detail)) {
        Log::Error("Navigation mesh of {}: turning the floor into polygons failed", what);
        return std::nullopt;
    }
    if (polys->npolys == 0) {
        Log::Error("Navigation mesh of {}: the geometry has no floor that agents of radius {} and height {} fit on",
                   what, settings.agentRadius, settings.agentHeight);
        return std::nullopt;
    }
    // Recast's walkable mark is replaced by what the queries use: area 0, whose cost is
    // areaCosts[0], and flag 1 for filters to match. The mark must be read before the area is
    // overwritten.
    for (int i = 0; i < polys->npolys; ++i) {
        const bool walkable = polys->areas[i] == RC_WALKABLE_AREA;
        polys->areas[i] = 0;
        polys->flags[i] = walkable ? 1 : 0;
    }

    NavMeshBlob blob;
    blob.areaCosts.push_back(1.0f);
    const LinkTable table = MakeLinks(links, settings.agentRadius, blob.areaCosts, what);

    // These fields only borrow their arrays, so polys, detail and table must stay alive until
    // dtCreateNavMeshData has copied them into its block.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.offMeshConVerts = table.verts.data();
    params.offMeshConRad = table.radii.data();
    params.offMeshConDir = table.directions.data();
    params.offMeshConAreas = table.areas.data();
    params.offMeshConFlags = table.flags.data();
    params.offMeshConUserID = table.ids.data();
    params.offMeshConCount = static_cast<int>(table.ids.size());
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        Log::Error("Navigation mesh of {}: {} polygons and {} vertices are more than one mesh can hold", what,
                   polys->npolys, polys->nverts);
        return std::nullopt;
    }
    // The block comes from Detour's own allocator, so its bytes are copied into the blob and it is
    // released with dtFree, not delete.
    blob.detourData.assign(data, data + size);
    dtFree(data);
    return blob;
}

} // namespace engine
