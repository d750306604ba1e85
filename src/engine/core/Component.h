#pragma once

#include "engine/core/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;
class GameObject;
class Transform;

// Something attached to a game object. Components are made by GameObject::AddComponent and live
// until they or their object are destroyed.
class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // This component as a behaviour, or nullptr: what a dynamic_cast would give, for the paths
    // that ask every component of an object each step.
    virtual Behaviour* AsBehaviour() { return nullptr; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    Component() = default;

private:
    friend class GameObject;
    void DestroyNow() override;

    GameObject* gameObject_ = nullptr;
};

} // namespace engine
