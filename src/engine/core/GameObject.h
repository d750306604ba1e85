#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

// A thing in a scene: a name, a tag, a layer (0-31), an active flag, a transform and components.
// Game objects are owned by the runtime; code holds them through Ref or for the current frame only.
class GameObject : public Object {
public:
    // A new empty object, active, at the origin, under `parent` or a root of the active scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Like Create, with a transform of a derived kind (interface layout) in place of the plain one.
    template <class TransformType>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

    // The first active object of that name, or of that path of names ("Canvas/HUD/Ammo").
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    // FindObjectsOfType for several types in one walk over the objects: a list for each type.
    template <class... T>
    static std::tuple<std::vector<T*>...> FindObjectsOfTypes(bool includeInactive = false);
    // Every object of every loaded scene, depth first in hierarchy order.
    static std::vector<GameObject*> AllObjects(bool includeInactive = false);
    // The first of AllObjects that `matches`, found without listing the rest.
    static GameObject* FirstObject(const std::function<bool(GameObject&)>& matches, bool includeInactive = false);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // Layers outside 0-31 are refused with an error in the log.
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation wakes and enables the behaviours below; deactivation disables them and stops their routines.
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene* scene() const;

    // Adds a component. On an active object a behaviour wakes and enables before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // For loaders: adds an already built component. Same activation rule as AddComponent.
    Component* AttachComponent(std::unique_ptr<Component> component);

private:
    friend class Runtime;
    friend class Component;
    friend class Behaviour;
    friend class Transform;
    friend class Scene;

    GameObject(std::string name, std::unique_ptr<Transform> transform);
    static GameObject* CreateInternal(std::string name, std::unique_ptr<Transform> transform, Transform* parent);

    void DestroyNow() override;
    void Activate();
    void Deactivate();
    void WakeComponent(Component& component);
    void RemoveComponent(Component& component);
    // Callbacks may add or remove components; walks go over a snapshot of handles.
    class ComponentSnapshot;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive, bool firstOnly) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    Scene* rootScene_ = nullptr; // the scene, for root objects; children take their root's
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class TransformType>
GameObject* GameObject::CreateWith(std::string name, Transform* parent)
{
    static_assert(std::is_base_of_v<Transform, TransformType>);
    return CreateInternal(std::move(name), std::make_unique<TransformType>(), parent);
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T> && !std::is_base_of_v<Transform, T>,
                  "AddComponent takes components; a transform comes with the object");
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const
{
    for (const auto& component : components_)
        if (auto* typed = component->template As<T>()) return typed;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> found;
    for (const auto& component : components_)
        if (auto* typed = component->template As<T>()) found.push_back(typed);
    return found;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& found, bool includeInactive, bool firstOnly) const
{
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& component : components_) {
        if (auto* typed = component->template As<T>()) {
            found.push_back(typed);
            if (firstOnly) return;
        }
    }
    for (const Transform* child : transform_->children()) {
        child->gameObject().CollectInChildren(found, includeInactive, firstOnly);
        if (firstOnly && !found.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, false);
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const
{
    for (const Transform* at = transform_; at; at = at->parent())
        if (auto* typed = at->gameObject().GetComponent<T>()) return typed;
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive)
{
    T* typed = nullptr;
    FirstObject([&](GameObject& object) { return (typed = object.GetComponent<T>()) != nullptr; }, includeInactive);
    return typed;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive)
{
    return std::get<0>(FindObjectsOfTypes<T>(includeInactive));
}

template <class... T>
std::tuple<std::vector<T*>...> GameObject::FindObjectsOfTypes(bool includeInactive)
{
    std::tuple<std::vector<T*>...> found;
    FirstObject([&](GameObject& object) {
        for (const auto& component : object.components_) {
            const auto collect = [&]<class Wanted>(std::vector<Wanted*>& list) {
                if (Wanted* typed = component->template As<Wanted>()) list.push_back(typed);
            };
            (collect(std::get<std::vector<T*>>(found)), ...);
        }
        return false;
    }, includeInactive);
    return found;
}

template <class T>
T* Component::GetComponent() const
{
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const
{
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const
{
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const
{
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

} // namespace engine
