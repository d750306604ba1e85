/*
 * Turns a surface's distance into the share of it that shows through the scene's fog, and lists
 * the settings' fields by name. The set in force lives in the render registry and is overwritten
 * in place, so a reference from Current() also sees the values of a scene loaded later.
 */
#include "engine/render/RenderSettings.h"

#include "engine/data/FieldCodec.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

template <>
struct EnumNames<FogMode> {
    static constexpr std::array names{"Linear", "Exponential", "ExponentialSquared"};
};

RenderSettings& RenderSettings::Current() { return RenderRegistry::Get().settings(); }

float RenderSettings::FogVisibility(float distance) const
{
    if (!fog) return 1.0f;
    distance = std::max(distance, 0.0f);
    switch (fogMode) {
    case FogMode::Linear:
        // An empty or reversed range would make the division below divide by zero or run
        // backwards, so it becomes a hard edge at the start distance.
        if (fogEndDistance <= fogStartDistance) return distance < fogStartDistance ? 1.0f : 0.0f;
        // With the default range of 0 to 300, a surface at 75 gives (300 - 75) / 300 = 0.75.
        return Mathf::Clamp01((fogEndDistance - distance) / (fogEndDistance - fogStartDistance));
    case FogMode::Exponential:
        return Mathf::Clamp01(std::exp(-fogDensity * distance));
    case FogMode::ExponentialSquared:
        return Mathf::Clamp01(std::exp(-(fogDensity * distance) * (fogDensity * distance)));
    }
    return 1.0f;
}

void RenderSettings::Describe(FieldList<RenderSettings> fields)
{
    fields.Field("ambientLight", &RenderSettings::ambientLight)
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogMode", &RenderSettings::fogMode)
        .Field("fogStartDistance", &RenderSettings::fogStartDistance)
        .Field("fogEndDistance", &RenderSettings::fogEndDistance)
        .Field("fogDensity", &RenderSettings::fogDensity);
}

} // namespace engine
