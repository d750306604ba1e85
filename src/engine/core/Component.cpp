/*
 * Forwards a component's name and tag to its game object, numbers component types, and takes a
 * single component off its object. DestroyNow winds a behaviour down in order: OnDisable, its
 * routines, OnDestroy, then removal.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <typeindex>
#include <unordered_map>

namespace engine {

const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

int Component::IndexOfType(const std::type_info& type)
{
    static std::unordered_map<std::type_index, int> indices;
    // The size is taken before insertion, so types get 0, 1, 2 in order of first request; a known
    // type keeps its number.
    return indices.try_emplace(type, static_cast<int>(indices.size())).first->second;
}

void Component::DestroyNow()
{
    if (dynamic_cast<Transform*>(this)) {
        Log::Error("The transform of '{}' can't be destroyed on its own; destroy the game object", name());
        return;
    }
    if (auto* behaviour = AsBehaviour()) {
        if (behaviour->registered_) {
            // Cleared before the callback, like awoken_ below, so a nested call does not run it
            // twice.
            behaviour->registered_ = false;
            Runtime::Current().Unregister(*behaviour);
            Runtime::Call(*behaviour, &Behaviour::OnDisable, "OnDisable");
        }
        Runtime::Current().routines().StopAll(*behaviour);
        if (behaviour->awoken_) {
            behaviour->awoken_ = false;
            Runtime::Call(*behaviour, &Behaviour::OnDestroy, "OnDestroy");
        }
    }
    gameObject_->RemoveComponent(*this);
}

} // namespace engine
