#pragma once

#include "engine/core/GameObject.h"
#include "engine/data/Prefab.h"

namespace engine {

// Makes live objects from a template, or copies a live object with its hierarchy. An active result
// has woken (Awake, OnEnable) before the call returns; Start comes before its first Update.
// A broken template throws JsonError; an empty Prefab gives nullptr.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

// Copies the component's object and returns the copy's matching component.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& original, Transform* parent = nullptr)
{
    GameObject* copy = Instantiate(original.gameObject(), parent);
    const auto& originals = original.gameObject().components();
    const auto& copies = copy->components();
    for (std::size_t i = 0, j = 0; i < originals.size() && j < copies.size(); ++i) {
        const Component& from = *originals[i];
        const Component& to = *copies[j];
        if (&from == &original) return dynamic_cast<T*>(copies[j].get());
        // Components that could not be copied are missing from the copy; keep the walk aligned.
        if (typeid(from) == typeid(to)) ++j;
    }
    return copy->GetComponent<T>();
}

} // namespace engine
