#pragma once

#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide lighting and fog. Current() is the running scene's set, kept by the render registry:
// a scene takes its values from its SceneRenderSettings component, or these defaults without one.
struct RenderSettings {
    Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogStartDistance = 0.0f; // linear fog
    float fogEndDistance = 300.0f;
    float fogDensity = 0.01f; // exponential fogs

    static RenderSettings& Current();

    // How much of a surface at that distance shows through the fog: 1 clear, 0 fully fogged.
    float FogVisibility(float distance) const;

    static void Describe(FieldList<RenderSettings> fields);
};

} // namespace engine
