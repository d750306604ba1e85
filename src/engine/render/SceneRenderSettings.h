#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"
#include "engine/render/RenderSettings.h"

namespace engine {

// Carries a scene's ambient light and fog in its content. The values become the running settings
// when it is enabled and again once its scene has finished loading (which first resets the
// settings to their defaults, so a scene without one of these never inherits the last scene's fog).
class SceneRenderSettings : public Behaviour, public RenderSettings {
public:
    void Apply() const;

    void OnEnable() override { Apply(); }

    static void Describe(FieldList<SceneRenderSettings> fields);
};

} // namespace engine
