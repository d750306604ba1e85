/*
 * Owns the game objects and scenes and drives them frame by frame. Tick advances the clocks, then
 * runs input, fixed steps, starts, updates, routines, animation, late updates and rendering, and
 * finally carries out deferred destruction. Behaviours sit in one list per callback and remember
 * their position in each; leaving a list only blanks the entry, so callbacks may enable, disable
 * or destroy behaviours while a pass walks the list by index. Exceptions thrown in a pass are
 * logged, and the pass goes on with the next behaviour.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Runtime::Runtime()
{
    if (current_) throw std::logic_error("Runtime: only one runtime may exist at a time");
    current_ = this;
    // The clocks are static and would otherwise carry on from an earlier runtime in the same
    // process.
    Time::Reset();
    activeScene_ = std::make_unique<Scene>("Untitled");
    persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad");
}

// The order matters: routine frames go while their owners still exist, and scenes go while the
// subsystems are still there to be notified. current_ is cleared last, so callbacks run during
// teardown can still reach the runtime.
Runtime::~Runtime()
{
    tearingDown_ = true;
    routines_.StopEverything();
    DestroyScene(*activeScene_);
    DestroyScene(*persistentScene_);
    subsystems_.clear();
    objects_.clear();
    current_ = nullptr;
}

Runtime& Runtime::Current()
{
    if (!current_) throw std::logic_error("Runtime: no runtime exists; make one before using the engine");
    return *current_;
}

std::vector<Scene*> Runtime::loadedScenes() { return {activeScene_.get(), persistentScene_.get()}; }

void Runtime::Call(Behaviour& behaviour, void (Behaviour::*callback)(), const char* callbackName)
{
    try {
        (behaviour.*callback)();
    } catch (...) {
        ReportFailure(behaviour, callbackName);
    }
}

// Must be called from inside a catch block: the bare throw picks up the exception being handled,
// and without one it would terminate the program. This keeps the sorting of exception types in one
// place for Call and RunPass.
void Runtime::ReportFailure(const Behaviour& behaviour, const char* callbackName)
{
    try {
        throw;
    } catch (const std::exception& failure) {
        Log::Error("{} of '{}' failed: {}", callbackName, behaviour.gameObject().name(), failure.what());
    } catch (...) {
        Log::Error("{} of '{}' failed", callbackName, behaviour.gameObject().name());
    }
}

template <class Hook>
void Runtime::ForEachSubsystem(const Hook& hook)
{
    // By index: a hook may add a subsystem (tweens add themselves on first use), which grows the list.
    for (std::size_t i = 0; i < subsystems_.size(); ++i) hook(*subsystems_[i]);
}

void Runtime::Adopt(std::unique_ptr<GameObject> object)
{
    const GameObject* key = object.get();
    objects_.emplace(key, std::move(object));
}

// Erasing the owning pointer frees the object, so the reference must not be used afterwards.
void Runtime::Release(GameObject& object) { objects_.erase(&object); }

void Runtime::Enlist(ListIndex list, Behaviour& behaviour)
{
    auto& members = lists_[list].members;
    behaviour.listSlots_[list] = static_cast<int>(members.size());
    members.push_back(&behaviour);
}

// Blanks the entry instead of closing the gap: a, b, c without b becomes a, null, c, and c keeps
// slot 2. A slot of -1 means not listed, which makes a second call harmless.
void Runtime::Dismiss(ListIndex list, Behaviour& behaviour)
{
    int& slot = behaviour.listSlots_[list];
    if (slot < 0) return;
    lists_[list].members[static_cast<std::size_t>(slot)] = nullptr;
    ++lists_[list].holes;
    slot = -1;
}

void Runtime::Register(Behaviour& behaviour)
{
    static_assert(sizeof(behaviour.listSlots_) / sizeof(int) == kListCount, "a slot for every behaviour list");
    Enlist(kAllList, behaviour);
    // A behaviour that is enabled again after its Start has run does not get a second one.
    if (!behaviour.started_) Enlist(kStartList, behaviour);
    // A set bit in passesLeftOut_ records that this callback turned out to be the engine's empty
    // one, so the behaviour stays out of that pass when it is registered again.
    if (!(behaviour.passesLeftOut_ & Behaviour::kFixedUpdatePass)) Enlist(kFixedUpdateList, behaviour);
    if (!(behaviour.passesLeftOut_ & Behaviour::kUpdatePass)) Enlist(kUpdateList, behaviour);
    if (!(behaviour.passesLeftOut_ & Behaviour::kLateUpdatePass)) Enlist(kLateUpdateList, behaviour);
}

void Runtime::Unregister(Behaviour& behaviour)
{
    for (std::size_t list = 0; list < kListCount; ++list) Dismiss(static_cast<ListIndex>(list), behaviour);
}

void Runtime::CompactRegistry()
{
    for (std::size_t list = 0; list < kListCount; ++list) {
        BehaviourList& compacted = lists_[list];
        // Passes step over a few holes for next to nothing; closing them in a list of thousands
        // every time one behaviour goes would not be.
        if (compacted.holes == 0 || compacted.holes * 4 < compacted.members.size()) continue;
        std::erase(compacted.members, nullptr);
        // Entries have moved, and Dismiss trusts these slots blindly; a stale one would blank
        // another behaviour. For the same reason no pass may be walking the lists here.
        for (std::size_t i = 0; i < compacted.members.size(); ++i) compacted.members[i]->listSlots_[list] = static_cast<int>(i);
        compacted.holes = 0;
    }
}

void Runtime::QueueDestroy(Object& object, float delaySeconds)
{
    if (delaySeconds > 0.0f) {
        // Held by handle, because the object may be destroyed some other way before its time
        // comes; DestroyQueued then just drops the entry. The delay is in scaled time, so it
        // stands still while the time scale is 0.
        delayedDestroys_.push_back({Ref<Object>(&object), Time::time_ + delaySeconds});
        return;
    }
    object.pendingDestroy_ = true;
    destroyQueue_.emplace_back(&object);
}

void Runtime::DestroyQueued()
{
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (!it->object) {
            it = delayedDestroys_.erase(it);
        } else if (Time::time_ >= it->at) {
            it->object->pendingDestroy_ = true;
            destroyQueue_.push_back(it->object);
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy may destroy more; those go in this same pass.
    while (!destroyQueue_.empty()) {
        // Moved out because DestroyNow may append to destroyQueue_ while this batch is being
        // walked. An object queued twice is destroyed once, as its second handle tests false by
        // then.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (const Ref<Object>& object : queue)
            if (object) object->DestroyNow();
    }
}

void Runtime::DestroyScene(Scene& scene)
{
    // Sent while the scene's objects are all still in place.
    ForEachSubsystem([&](Subsystem& subsystem) { subsystem.OnSceneUnloading(scene); });
    while (!scene.roots_.empty()) {
        GameObject* root = scene.roots_.back();
        root->DestroyNow();
        // A root whose destruction was refused would loop forever; take it out regardless.
        if (!scene.roots_.empty() && scene.roots_.back() == root) scene.roots_.pop_back();
    }
}

void Runtime::NotifyObjectDestroying(GameObject& object)
{
    ForEachSubsystem([&](Subsystem& subsystem) { subsystem.OnObjectDestroying(object); });
}

Scene& Runtime::ReplaceActiveScene(std::string name) { return ActivateScene(std::make_unique<Scene>(std::move(name))); }

Scene& Runtime::ActivateScene(std::unique_ptr<Scene> scene)
{
    // The old scene is torn down while it is still the active one, so callbacks run by its
    // destruction do not yet see the new scene.
    DestroyScene(*activeScene_);
    activeScene_ = std::move(scene);
    Time::levelLoadTime_ = Time::time_;
    CompactRegistry();
    return *activeScene_;
}

void Runtime::NotifySceneLoaded(Scene& scene)
{
    ForEachSubsystem([&](Subsystem& subsystem) { subsystem.OnSceneLoaded(scene); });
}

void Runtime::DontDestroyOnLoad(GameObject& object)
{
    // Scenes hold whole hierarchies by their roots, so calling this on a child moves its topmost
    // ancestor and everything below that.
    Transform& root = object.transform().root();
    // A repeated call leaves the root where it is instead of moving it to the end of the list.
    if (root.gameObject().rootScene_ == persistentScene_.get()) return;
    root.Unlink();
    root.Link(nullptr, persistentScene_.get(), persistentScene_->rootCount());
}

void Runtime::AtEndOfFrame(std::function<void()> action)
{
    if (insideFrame_) endOfFrameActions_.push_back(std::move(action));
    else action();
}

template <void (Behaviour::*Callback)()>
void Runtime::RunPass(ListIndex list, std::uint8_t pass, const char* callbackName)
{
    auto& members = lists_[list].members;
    // Behaviours enabled during the pass are appended and, not having started, are skipped.
    for (std::size_t i = 0; i < members.size(); ++i) {
        Behaviour* behaviour = members[i];
        // Fixed steps come before starts in a frame, so a new behaviour is skipped there until its
        // Start has run.
        if (!behaviour || !behaviour->started_) continue;
        try {
            (behaviour->*Callback)();
        } catch (...) {
            ReportFailure(*behaviour, callbackName);
        }
        // The engine's empty callback has just said this behaviour has none of its own, unless
        // the call disabled it (a hole now) or enabled others (the list moved).
        if (members[i] == behaviour && (behaviour->passesLeftOut_ & pass)) Dismiss(list, *behaviour);
    }
}

void Runtime::RunStarts()
{
    // Behaviours enabled by a Start are appended and start in this same pass.
    auto& members = lists_[kStartList].members;
    for (std::size_t i = 0; i < members.size(); ++i) {
        Behaviour* behaviour = members[i];
        if (!behaviour) continue;
        // Taken off the list and marked as started before the call, so that a Start which throws,
        // or disables and enables its own behaviour, is not run again.
        Dismiss(kStartList, *behaviour);
        behaviour->started_ = true;
        Call(*behaviour, &Behaviour::Start, "Start");
    }
}

void Runtime::FixedSteps()
{
    // With a step of 0.02 and the clock at 0.05, steps run at 0.02 and 0.04; the remaining 0.01
    // carries over to the next frame. A frame shorter than the step may run none.
    while (Time::fixedTime_ + Time::fixedDeltaTime_ <= Time::time_) {
        Time::fixedTime_ += Time::fixedDeltaTime_;
        Time::inFixedStep_ = true;
        RunPass<&Behaviour::FixedUpdate>(kFixedUpdateList, Behaviour::kFixedUpdatePass, "FixedUpdate");
        ForEachSubsystem([&](Subsystem& subsystem) { subsystem.FixedStep(Time::fixedDeltaTime_); });
        routines_.ResumeFixedStepWaits();
        Time::inFixedStep_ = false;
    }
}

void Runtime::Tick(float frameSeconds)
{
    if (insideFrame_) throw std::logic_error("Runtime: Tick called from inside a frame");
    insideFrame_ = true;

    const float unscaled = std::max(frameSeconds, 0.0f);
    Time::unscaledDeltaTime_ = unscaled;
    Time::unscaledTime_ += unscaled;
    Time::realtime_ += unscaled;
    // The cap applies before scaling and only to scaled time: with a cap of 0.1 and a time scale
    // of 2, a stall of 0.5 seconds advances time by 0.2 but unscaledTime by 0.5. It also limits
    // how many fixed steps a stall can cause.
    Time::deltaTime_ = std::min(unscaled, Time::maximumDeltaTime_) * Time::timeScale_;
    Time::time_ += Time::deltaTime_;
    // The first frame sets the value; later ones move it a fifth of the way, so 0.02 followed by a
    // frame of 0.07 gives 0.03.
    Time::smoothDeltaTime_ =
        Time::frameCount_ == 0 ? Time::deltaTime_ : Time::smoothDeltaTime_ + (Time::deltaTime_ - Time::smoothDeltaTime_) * 0.2f;
    // Raised after the first-frame test above and before the phases, in which routines compare it
    // with the frame they suspended in.
    ++Time::frameCount_;

    ForEachSubsystem([&](Subsystem& subsystem) { subsystem.SampleInput(); });
    FixedSteps();
    // Ahead of Update, so a behaviour enabled by now gets both in this frame; one enabled during
    // Update waits for the next.
    RunStarts();
    RunPass<&Behaviour::Update>(kUpdateList, Behaviour::kUpdatePass, "Update");
    routines_.ResumeFrameWaits();
    ForEachSubsystem([&](Subsystem& subsystem) { subsystem.AnimateStep(Time::deltaTime_, Time::unscaledDeltaTime_); });
    RunPass<&Behaviour::LateUpdate>(kLateUpdateList, Behaviour::kLateUpdatePass, "LateUpdate");
    ForEachSubsystem([&](Subsystem& subsystem) { subsystem.Render(); });
    routines_.ResumeEndOfFrameWaits();
    // After the end-of-frame routines, which may still use objects marked for destruction, and
    // before compaction, which can then close the holes they leave.
    DestroyQueued();
    CompactRegistry();

    insideFrame_ = false;
    // With insideFrame_ already cleared, an action that calls AtEndOfFrame runs its own action at
    // once instead of queueing it, and an action may call Tick.
    auto actions = std::move(endOfFrameActions_);
    endOfFrameActions_.clear();
    for (auto& action : actions) action();
}

void Runtime::RunFrames(int frames, float frameSeconds)
{
    for (int i = 0; i < frames; ++i) Tick(frameSeconds);
}

void Runtime::RunFor(float seconds, float frameSeconds)
{
    // Counts unscaled time, so a paused game still reaches the end. The 1e-7 in the test absorbs
    // rounding: the float 0.01 lies just below a hundredth, so 100 such frames fall about 2e-8
    // short of a second and would otherwise cost one more. frameSeconds must be above zero, or the
    // clock never gets there.
    const double end = Time::unscaledTime_ + seconds;
    while (Time::unscaledTime_ + 1e-7 < end) Tick(frameSeconds);
}

void Runtime::SendToBehaviours(void (Behaviour::*callback)(bool), bool value, const char* callbackName)
{
    // Handles, not pointers: a callback may destroy other behaviours on the spot.
    std::vector<Ref<Behaviour>> snapshot;
    for (Behaviour* behaviour : lists_[kAllList].members)
        if (behaviour) snapshot.emplace_back(behaviour);
    for (const Ref<Behaviour>& behaviour : snapshot) {
        // An earlier callback may have disabled this behaviour without destroying it, so a live
        // handle alone is not enough.
        if (!behaviour || !behaviour->registered_) continue;
        try {
            ((*behaviour).*callback)(value);
        } catch (const std::exception& failure) {
            Log::Error("{} of '{}' failed: {}", callbackName, behaviour->gameObject().name(), failure.what());
        }
    }
}

void Runtime::SendApplicationPause(bool paused)
{
    SendToBehaviours(&Behaviour::OnApplicationPause, paused, "OnApplicationPause");
}

void Runtime::SendApplicationFocus(bool focused)
{
    SendToBehaviours(&Behaviour::OnApplicationFocus, focused, "OnApplicationFocus");
}

} // namespace engine
