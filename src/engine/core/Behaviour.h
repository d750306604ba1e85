#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Collider;
struct Collision;

// A component with a script: the engine calls it at fixed points of its life and of every frame.
//
// Awake and OnEnable run when the object first becomes active (inside Instantiate for an active
// template). Start runs just before the first Update, so values set right after activation are
// seen by Start. OnDisable runs when the behaviour is disabled or its object deactivated;
// deactivation also stops its routines. OnDestroy runs at the end of the frame in which Destroy
// was called, for behaviours that had woken up.
class Behaviour : public Component {
public:
    Behaviour* AsBehaviour() override { return this; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a routine; its first segment runs before this returns. An object that is not active
    // runs no routines: the call is refused with an error in the log.
    RoutineHandle StartRoutine(std::string name, Routine routine);
    // Stops every running routine of that name on this behaviour.
    void StopRoutine(std::string_view name);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine's own empty frame callbacks note that the behaviour has none of its own, and
    // the frame's passes leave it out from then on; so an override never calls them.
    virtual void FixedUpdate() { passesLeftOut_ |= kFixedUpdatePass; }
    virtual void Update() { passesLeftOut_ |= kUpdatePass; }
    virtual void LateUpdate() { passesLeftOut_ |= kLateUpdatePass; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The empty contact callbacks note themselves the same way, and the physics world delivers
    // only the ones a behaviour has.
    virtual void OnTriggerEnter(Collider&) { contactCallbacksLeftOut_ |= kTriggerEnter; }
    virtual void OnTriggerStay(Collider&) { contactCallbacksLeftOut_ |= kTriggerStay; }
    virtual void OnTriggerExit(Collider&) { contactCallbacksLeftOut_ |= kTriggerExit; }
    virtual void OnCollisionEnter(const Collision&) { contactCallbacksLeftOut_ |= kCollisionEnter; }
    virtual void OnCollisionStay(const Collision&) { contactCallbacksLeftOut_ |= kCollisionStay; }
    virtual void OnCollisionExit(const Collision&) { contactCallbacksLeftOut_ |= kCollisionExit; }
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class Component;
    friend class PhysicsWorld;
    friend class RoutineScheduler;

    enum Pass : std::uint8_t { kFixedUpdatePass = 1, kUpdatePass = 2, kLateUpdatePass = 4 };
    // Enter, stay and exit in that order, triggers first.
    enum ContactCallback : std::uint8_t {
        kTriggerEnter = 1,
        kTriggerStay = 2,
        kTriggerExit = 4,
        kCollisionEnter = 8,
        kCollisionStay = 16,
        kCollisionExit = 32,
    };

    std::uint8_t passesLeftOut_ = 0;
    std::uint8_t contactCallbacksLeftOut_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool registered_ = false; // OnEnable ran and OnDisable has not yet
    // Most behaviours never start a routine; stopping all of theirs need not look through everyone's.
    bool startedRoutines_ = false;
    // This behaviour's place in each of the runtime's behaviour lists, -1 where it is not listed.
    int listSlots_[5] = {-1, -1, -1, -1, -1};
};

} // namespace engine
