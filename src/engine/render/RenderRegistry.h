#pragma once

#include "engine/core/Subsystem.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class Decal;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;

// What the drawing back end draws: the cameras, renderers, lights, particle systems, lines and
// decals that are active and enabled, each list in the order its members were enabled, and the
// scene's render settings. It also advances particles and decals, after Update and the routines.
//
// Members join in their OnEnable and leave in their OnDisable, which the engine runs before any
// of them is freed, so the lists never hold a destroyed component; read them within one frame.
class RenderRegistry : public Subsystem {
public:
    // The running engine's registry, added on first use.
    static RenderRegistry& Get();

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
    const std::vector<LineRenderer*>& lineRenderers() const { return lineRenderers_; }
    const std::vector<Decal*>& decals() const { return decals_; }
    RenderSettings& settings() { return settings_; }

    void Add(Camera& camera) { Insert(cameras_, camera); }
    void Remove(Camera& camera) { Erase(cameras_, camera); }
    void Add(MeshRenderer& renderer) { Insert(meshRenderers_, renderer); }
    void Remove(MeshRenderer& renderer) { Erase(meshRenderers_, renderer); }
    void Add(Light& light) { Insert(lights_, light); }
    void Remove(Light& light) { Erase(lights_, light); }
    void Add(ParticleSystem& system) { Insert(particleSystems_, system); }
    void Remove(ParticleSystem& system) { Erase(particleSystems_, system); }
    void Add(LineRenderer& line) { Insert(lineRenderers_, line); }
    void Remove(LineRenderer& line) { Erase(lineRenderers_, line); }
    void Add(Decal& decal) { Insert(decals_, decal); }
    void Remove(Decal& decal) { Erase(decals_, decal); }

    void AnimateStep(float deltaTime, float unscaledDeltaTime) override;
    void OnSceneLoaded(Scene& scene) override;

private:
    template <class T>
    static void Insert(std::vector<T*>& list, T& member)
    {
        if (std::find(list.begin(), list.end(), &member) == list.end()) list.push_back(&member);
    }
    template <class T>
    static void Erase(std::vector<T*>& list, T& member)
    {
        list.erase(std::remove(list.begin(), list.end(), &member), list.end());
    }

    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<LineRenderer*> lineRenderers_;
    std::vector<Decal*> decals_;
    RenderSettings settings_;
    // Copies of the lists for the frame's walk, kept to spare an allocation every frame.
    std::vector<ParticleSystem*> stepping_;
    std::vector<Decal*> aging_;
};

} // namespace engine
