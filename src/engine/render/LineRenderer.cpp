/*
 * Keeps a line's points in the space they were given in and converts them only when
 * WorldPositions() is called, so a local line follows its object. While enabled, the line is
 * listed in RenderRegistry.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>

namespace engine {

// A negative count empties the line. Shrinking drops points from the end; growing keeps the
// existing ones.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(count, 0)), Vector3::zero); }

void LineRenderer::SetPosition(int index, const glm::vec3& position)
{
    if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const
{
    return index >= 0 && index < positionCount() ? positions[static_cast<std::size_t>(index)] : Vector3::zero;
}

std::vector<Vector3> LineRenderer::WorldPositions() const
{
    // Both paths return a separate list, so changing the result doesn't move the line.
    if (useWorldSpace) return positions;
    std::vector<Vector3> world;
    world.reserve(positions.size());
    // Uses the transform as it is now; a result kept across frames goes stale once the object
    // moves.
    for (const Vector3& point : positions) world.push_back(transform().TransformPoint(point));
    return world;
}

void LineRenderer::OnEnable() { RenderRegistry::Get().Add(*this); }
void LineRenderer::OnDisable() { RenderRegistry::Get().Remove(*this); }

void LineRenderer::Describe(FieldList<LineRenderer> fields)
{
    fields.Field("positions", &LineRenderer::positions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

} // namespace engine
