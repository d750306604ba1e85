/*
 * Switches a behaviour on and off and passes its routine calls to the current runtime's scheduler.
 * SetEnabled keeps enabled_, the wish, apart from registered_, which says whether the runtime
 * lists the behaviour, and pairs OnEnable with OnDisable through the latter.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled)
{
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GameObject& object = gameObject();
    // On an inactive or dying object only the flag changes; no callback runs.
    if (!object.activeInHierarchy() || object.destroying_) return;
    if (enabled && !registered_) {
        // Set before the callback, so an OnEnable that disables its own behaviour takes the branch
        // below and gets its OnDisable.
        registered_ = true;
        Runtime::Current().Register(*this);
        Runtime::Call(*this, &Behaviour::OnEnable, "OnEnable");
    } else if (!enabled && registered_) {
        registered_ = false;
        Runtime::Current().Unregister(*this);
        Runtime::Call(*this, &Behaviour::OnDisable, "OnDisable");
    }
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(std::string name, Routine routine)
{
    if (!gameObject().activeInHierarchy()) {
        Log::Error("Routine '{}' couldn't be started because the game object '{}' is inactive", name,
                   gameObject().name());
        // The caller gets an empty handle, not an exception.
        return {};
    }
    return Runtime::Current().routines().Start(*this, std::move(name), std::move(routine));
}

void Behaviour::StopRoutine(std::string_view name) { Runtime::Current().routines().Stop(*this, name); }

void Behaviour::StopRoutine(const RoutineHandle& handle) { Runtime::Current().routines().Stop(handle); }

void Behaviour::StopAllRoutines() { Runtime::Current().routines().StopAll(*this); }

bool Behaviour::IsRoutineRunning(std::string_view name) const
{
    return Runtime::Current().routines().CountRunning(*this, name) > 0;
}

} // namespace engine
