/*
 * Turns the numbers set on a scene component into settings a build can use, and lists its fields
 * by name. buildSettings passes each float through Clamped and leaves the component itself
 * unchanged, so a bad value is logged again on each call.
 */
#include "engine/nav/NavMeshSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/FieldCodec.h"
#include "engine/nav/NavigationSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Clamped(const NavMeshSettings& owner, const char* field, float value, float low, float high)
{
    // std::clamp would pass NaN through, so non-finite values take the low end, infinity included:
    // a slope of 120 becomes 89, but an infinite one becomes 0.
    const float clamped = std::isfinite(value) ? std::clamp(value, low, high) : low;
    if (clamped != value)
        Log::Error("NavMeshSettings of '{}': {} {} is out of range; using {}", owner.gameObject().name(), field, value,
                   clamped);
    return clamped;
}

} // namespace

NavMeshBuildSettings NavMeshSettings::buildSettings() const
{
    NavMeshBuildSettings settings;
    settings.cellSize = Clamped(*this, "cellSize", cellSize, 0.01f, 10.0f);
    settings.cellHeight = Clamped(*this, "cellHeight", cellHeight, 0.01f, 10.0f);
    settings.agentRadius = Clamped(*this, "agentRadius", agentRadius, 0.01f, 100.0f);
    settings.agentHeight = Clamped(*this, "agentHeight", agentHeight, 0.01f, 100.0f);
    // Climb and slope may be zero, unlike the sizes above; the slope stays below vertical.
    settings.agentMaxClimb = Clamped(*this, "agentMaxClimb", agentMaxClimb, 0.0f, 100.0f);
    settings.agentMaxSlope = Clamped(*this, "agentMaxSlope", agentMaxSlope, 0.0f, 89.0f);
    settings.layerMask = layerMask;
    return settings;
}

void NavMeshSettings::Awake() { Runtime::Current().GetOrAddSubsystem<NavigationSystem>(); }

// A new setting needs a line here as well as in buildSettings, where its name is repeated for the
// error text.
void NavMeshSettings::Describe(FieldList<NavMeshSettings> fields)
{
    fields.Field("agentRadius", &NavMeshSettings::agentRadius)
        .Field("agentHeight", &NavMeshSettings::agentHeight)
        .Field("agentMaxClimb", &NavMeshSettings::agentMaxClimb)
        .Field("agentMaxSlope", &NavMeshSettings::agentMaxSlope)
        .Field("cellSize", &NavMeshSettings::cellSize)
        .Field("cellHeight", &NavMeshSettings::cellHeight)
        .Field("layerMask", &NavMeshSettings::layerMask);
}

} // namespace engine
