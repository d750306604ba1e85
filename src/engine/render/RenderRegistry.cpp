#include "engine/render/RenderRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Decal.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderSettings.h"

namespace engine {

RenderRegistry& RenderRegistry::Get() { return Runtime::Current().GetOrAddSubsystem<RenderRegistry>(); }

void RenderRegistry::AnimateStep(float deltaTime, float /*unscaledDeltaTime*/)
{
    // Over a copy: nothing a step does may change which systems step this frame.
    stepping_ = particleSystems_;
    for (ParticleSystem* system : stepping_) system->Simulate(deltaTime);

    // An expiring decal leaves the list while it is walked.
    aging_ = decals_;
    for (Decal* decal : aging_) decal->Age(deltaTime);
}

void RenderRegistry::OnSceneLoaded(Scene& scene)
{
    if (&scene != &Runtime::Current().activeScene()) return;
    settings_ = RenderSettings();
    for (GameObject* root : scene.GetRootGameObjects())
        for (SceneRenderSettings* source : root->GetComponentsInChildren<SceneRenderSettings>())
            if (source->enabled()) {
                source->Apply();
                return;
            }
}

} // namespace engine
