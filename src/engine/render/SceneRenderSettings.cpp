/*
 * Copies the settings a component inherits over the running ones, and describes them through
 * RenderSettings' own field list.
 */
#include "engine/render/SceneRenderSettings.h"

#include "engine/data/FieldCodec.h"

namespace engine {

void SceneRenderSettings::Apply() const { RenderSettings::Current() = static_cast<const RenderSettings&>(*this); }

void SceneRenderSettings::Describe(FieldList<SceneRenderSettings> fields)
{
    RenderSettings::Describe(fields.Base<RenderSettings>());
}

} // namespace engine
