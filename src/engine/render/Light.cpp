/*
 * Registers enabled lights with RenderRegistry and corrects their settings in Awake. The checks
 * run only there, so values assigned later from code are not corrected.
 */
#include "engine/render/Light.h"

#include "engine/data/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

// Same order as the enumerators of LightType; a new kind needs its name at the matching place, and
// likewise for LightShadows below.
template <>
struct EnumNames<LightType> {
    static constexpr std::array names{"Directional", "Point", "Spot"};
};

template <>
struct EnumNames<LightShadows> {
    static constexpr std::array names{"None", "Hard", "Soft"};
};

void Light::Awake()
{
    // Content may hold any numbers; negative ones mean nothing to a light.
    if (!(intensity >= 0.0f)) {
        // The negated test brings NaN here as well as negatives.
        Log::Error("Light of '{}': intensity {} is below 0; using 0", gameObject().name(), intensity);
        intensity = 0.0f;
    }
    if (!(range >= 0.0f)) {
        Log::Error("Light of '{}': range {} is below 0; using 0", gameObject().name(), range);
        range = 0.0f;
    }
    if (!(spotAngle >= 1.0f && spotAngle <= 179.0f)) {
        // The inner choice turns NaN into 1, as it fails the comparison, before clamping. An angle
        // of 200 becomes 179, and 0 becomes 1.
        const float clamped = Mathf::Clamp(spotAngle >= 1.0f ? spotAngle : 1.0f, 1.0f, 179.0f);
        Log::Error("Light of '{}': spotAngle {} is outside 1-179 degrees; using {}", gameObject().name(), spotAngle,
                   clamped);
        spotAngle = clamped;
    }
}

void Light::OnEnable() { RenderRegistry::Get().Add(*this); }
void Light::OnDisable() { RenderRegistry::Get().Remove(*this); }

void Light::Describe(FieldList<Light> fields)
{
    // "type" names the component in content, so the kind of light goes under another name.
    fields.Field("lightType", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows);
}

} // namespace engine
