#pragma once

namespace engine {

class Scene;

// A part of the engine that takes its turn at fixed points of every frame: input, physics,
// animation and tweens, rendering. Subsystems run in the order they were added.
class Subsystem {
public:
    virtual ~Subsystem() = default;

    // 1. Before anything else in the frame.
    virtual void SampleInput() {}
    // 2. After the behaviours' FixedUpdate, once per fixed step (physics and its callbacks).
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    // 4. After Update and the routines: tweens, animation, audio.
    virtual void AnimateStep(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}
    // 6. After LateUpdate (windowed runs only draw here).
    virtual void Render() {}
    // After a scene's objects have been made and woken, and before one is torn down.
    virtual void OnSceneLoaded(Scene&) {}
    virtual void OnSceneUnloading(Scene&) {}
    // Before a game object is freed, so that a subsystem drops what it knows of it.
    virtual void OnObjectDestroying(class GameObject&) {}
};

} // namespace engine
