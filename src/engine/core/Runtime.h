#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Subsystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;

// The running engine: owns every game object, the scenes, the routines and the subsystems, and
// runs the frame. There is one at a time; the program makes it, and each test makes its own.
//
// One Tick: 1. input; 2. fixed steps while scaled time allows (FixedUpdate, physics, fixed-step
// routines); 3. Start for new behaviours, then Update; 4. routines whose waits are over, then
// tweens and animation; 5. LateUpdate; 6. render; 7. end-of-frame routines; 8. deferred destruction,
// then deferred work such as scene changes.
class Runtime {
public:
    static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool Exists() { return current_ != nullptr; }

    void Tick(float frameSeconds = kHeadlessFrameTime);
    void RunFrames(int frames, float frameSeconds = kHeadlessFrameTime);
    // Ticks until `seconds` of unscaled time have passed.
    void RunFor(float seconds, float frameSeconds = kHeadlessFrameTime);
    bool insideFrame() const { return insideFrame_; }

    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }
    std::vector<Scene*> loadedScenes();
    // Tears down the active scene's objects now and starts an empty one of that name. Call it only
    // outside the frame's callbacks (the scene manager does so at the end of the frame).
    Scene& ReplaceActiveScene(std::string name);
    // Makes a scene that was built aside the active one, tearing down the previous one first.
    Scene& ActivateScene(std::unique_ptr<Scene> scene);
    // Destroys every object of a scene that is not (or no longer) loaded.
    void DiscardScene(Scene& scene) { DestroyScene(scene); }
    // While set, new root objects go to this scene instead of the active one (building a scene
    // aside before it replaces the active one). nullptr restores the active scene.
    void SetCreationScene(Scene* scene) { creationScene_ = scene; }
    Scene& creationScene() { return creationScene_ ? *creationScene_ : *activeScene_; }
    void DontDestroyOnLoad(GameObject& object);
    // Tells the subsystems that a scene's objects are all made and awake.
    void NotifySceneLoaded(Scene& scene);

    // Runs after deferred destruction at the end of the current frame, or at once between frames.
    void AtEndOfFrame(std::function<void()> action);

    RoutineScheduler& routines() { return routines_; }

    template <class T, class... Args>
    T& AddSubsystem(Args&&... args)
    {
        auto subsystem = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *subsystem;
        subsystems_.push_back(std::move(subsystem));
        return added;
    }
    template <class T>
    T* GetSubsystem() const
    {
        // Subsystems stay until the runtime goes, so the one found is remembered (for this runtime
        // only); engine calls made many times a frame look theirs up. Teardown asks the list itself.
        struct Found {
            std::uint64_t runtime = 0;
            std::size_t searched = 0;
            T* subsystem = nullptr;
        };
        static Found found;
        if (tearingDown_) return FindSubsystem<T>(0);
        if (found.runtime != serial_) found = {serial_, 0, nullptr};
        if (!found.subsystem) {
            found.subsystem = FindSubsystem<T>(found.searched);
            found.searched = subsystems_.size();
        }
        return found.subsystem;
    }
    template <class T>
    T& GetOrAddSubsystem()
    {
        if (T* existing = GetSubsystem<T>()) return *existing;
        return AddSubsystem<T>();
    }

    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Object;
    friend class Component;

    // Calls one engine callback of a behaviour; a failure is logged and ends only that callback.
    static void Call(Behaviour& behaviour, void (Behaviour::*callback)(), const char* callbackName);
    // Logs the failure being handled in a catch block around a behaviour's callback.
    static void ReportFailure(const Behaviour& behaviour, const char* callbackName);
    template <class Hook>
    void ForEachSubsystem(const Hook& hook);
    void SendToBehaviours(void (Behaviour::*callback)(bool), bool value, const char* callbackName);

    void Adopt(std::unique_ptr<GameObject> object);
    void Release(GameObject& object);
    void Register(Behaviour& behaviour);
    void Unregister(Behaviour& behaviour);
    void QueueDestroy(Object& object, float delaySeconds);
    void DestroyQueued();
    void DestroyScene(Scene& scene);
    void NotifyObjectDestroying(GameObject& object);

    void FixedSteps();
    void RunStarts();
    void CompactRegistry();

    template <class T>
    T* FindSubsystem(std::size_t from) const
    {
        for (std::size_t i = from; i < subsystems_.size(); ++i)
            if (auto* typed = dynamic_cast<T*>(subsystems_[i].get())) return typed;
        return nullptr;
    }

    static inline Runtime* current_ = nullptr;
    static inline std::uint64_t runtimesMade_ = 0;

    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> objects_;
    // Active and enabled behaviours in order of enabling. One that leaves a list leaves a hole
    // (nullptr), so that a pass walking a list by index is not thrown off; the holes are closed
    // between frames once they are a good part of the list. Each behaviour knows its place in
    // every list it is in.
    struct BehaviourList {
        std::vector<Behaviour*> members;
        std::size_t holes = 0;
    };
    enum ListIndex : std::size_t { kFixedUpdateList, kUpdateList, kLateUpdateList, kStartList, kAllList, kListCount };
    void Enlist(ListIndex list, Behaviour& behaviour);
    void Dismiss(ListIndex list, Behaviour& behaviour);
    template <void (Behaviour::*Callback)()>
    void RunPass(ListIndex list, std::uint8_t pass, const char* callbackName);
    // The all list holds every registered behaviour, the start list those whose Start has not
    // run, and each pass list only those that may take part in that pass, so that a frame costs
    // what its callbacks cost, not what the scene holds.
    BehaviourList lists_[kListCount];
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    Scene* creationScene_ = nullptr;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;

    struct DelayedDestroy {
        Ref<Object> object;
        double at;
    };
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::function<void()>> endOfFrameActions_;
    // Handles to the components that an object's wake, sleep or destruction walks over. Those
    // walks nest (a callback may wake or destroy other objects); each takes a slice on top and
    // gives it back when done, so that building and destroying objects allocates no list of its own.
    std::vector<Ref<Component>> componentSnapshots_;
    bool insideFrame_ = false;
    bool tearingDown_ = false;
    // Tells this runtime from any earlier one, which may have lived at the same address.
    std::uint64_t serial_ = ++runtimesMade_;
};

} // namespace engine
