/*
 * Builds game objects, switches them on and off through the hierarchy, finds them and tears them
 * down. Creation hands ownership to the runtime, links the object to a parent or the creation
 * scene, then activates it if its surroundings are active. Activation, deactivation and
 * destruction run behaviour callbacks that may change the very objects being walked, so flags are
 * set before callbacks, and components and children are visited through handles that are checked
 * again at each step. The searches share one depth-first walk, FirstObject, and differ in the
 * predicate they pass.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

// The object's components as they are now, in the runtime's shared stack of handles. Index it
// rather than keep references: a nested walk may grow the stack and move it.
class GameObject::ComponentSnapshot {
public:
    // Snapshots share one vector and must end in reverse order of creation, as nested scopes do.
    // With three components at base 0, a nested snapshot of two gets base 3 and uses slots 3 and
    // 4; its end shrinks the vector back to 3.
    explicit ComponentSnapshot(const GameObject& object)
        : handles_(Runtime::Current().componentSnapshots_), base_(handles_.size())
    {
        for (const auto& component : object.components_) handles_.emplace_back(component.get());
        size_ = handles_.size() - base_;
    }
    ~ComponentSnapshot() { handles_.resize(base_); }
    ComponentSnapshot(const ComponentSnapshot&) = delete;
    ComponentSnapshot& operator=(const ComponentSnapshot&) = delete;

    std::size_t size() const { return size_; }
    // nullptr once a callback has destroyed it.
    Component* operator[](std::size_t index) const { return handles_[base_ + index].get(); }

private:
    std::vector<Ref<Component>>& handles_;
    std::size_t base_;
    // Kept apart from handles_.size(), which also counts the handles of nested snapshots.
    std::size_t size_;
};

// The transform becomes the first component. Its raw pointer is taken before the move, which
// empties the unique_ptr but leaves the transform at the same address.
GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform) : name_(std::move(name))
{
    transform->gameObject_ = this;
    transform->transform_ = transform.get();
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent)
{
    return CreateInternal(std::move(name), std::make_unique<Transform>(), parent);
}

GameObject* GameObject::CreateInternal(std::string name, std::unique_ptr<Transform> transform, Transform* parent)
{
    Runtime& runtime = Runtime::Current();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), std::move(transform)));
    GameObject* object = owned.get();
    // Ownership passes to the runtime before linking and activation, so callbacks meet an adopted
    // object; the raw pointer taken above stays usable.
    runtime.Adopt(std::move(owned));
    if (parent) {
        object->transform_->parent_ = parent;
        parent->children_.push_back(object->transform_);
    } else {
        object->rootScene_ = &runtime.creationScene();
        runtime.creationScene().roots_.push_back(object);
    }
    object->transform_->MarkDirty();
    // At this point the object has only its transform; behaviours added later are woken by
    // AttachComponent. Under an inactive parent it stays asleep until that parent's Activate
    // reaches it.
    if (!parent || parent->gameObject().activeInHierarchy_) object->Activate();
    return object;
}

Scene* GameObject::scene() const
{
    // Only root objects store a scene, so the climb goes to the topmost transform and reads it
    // there.
    const Transform* top = transform_;
    while (top->parent()) top = top->parent();
    return top->gameObject().rootScene_;
}

void GameObject::SetLayer(int layer)
{
    if (layer < 0 || layer > 31) {
        Log::Error("Layer {} of '{}' is outside 0-31; kept layer {}", layer, name_, layer_);
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active)
{
    if (activeSelf_ == active || destroying_) return;
    // The object's own flag is recorded even when the parent is inactive. Setting a child to true
    // under an inactive parent wakes nothing now, but the parent's Activate checks this flag
    // later.
    activeSelf_ = active;
    const Transform* parent = transform_->parent();
    const bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
    const bool nowActive = active && parentActive;
    if (nowActive && !activeInHierarchy_) Activate();
    else if (!nowActive && activeInHierarchy_) Deactivate();
}

void GameObject::WakeComponent(Component& component)
{
    auto* behaviour = component.AsBehaviour();
    if (!behaviour) return;
    // A handle rather than the pointer, because Awake may destroy the behaviour and the test below
    // must notice.
    const Ref<Behaviour> alive(behaviour);
    if (!behaviour->awoken_) {
        // Set before the call so that a re-entrant wake cannot run Awake twice. It stays set
        // through deactivation, so a later activation runs only OnEnable.
        behaviour->awoken_ = true;
        Runtime::Call(*behaviour, &Behaviour::Awake, "Awake");
    }
    // Awake may have disabled, deactivated or destroyed what it woke.
    if (alive && behaviour->enabled_ && !behaviour->registered_ && activeInHierarchy_ && !destroying_) {
        behaviour->registered_ = true;
        Runtime::Current().Register(*behaviour);
        Runtime::Call(*behaviour, &Behaviour::OnEnable, "OnEnable");
    }
}

void GameObject::Activate()
{
    // Set before the callbacks run, because WakeComponent refuses to enable behaviours on an
    // inactive object.
    activeInHierarchy_ = true;
    const ComponentSnapshot components(*this);
    for (std::size_t i = 0; i < components.size(); ++i) {
        // A callback may have switched the object off again; going on would wake behaviours of an
        // inactive object.
        if (!activeInHierarchy_) return;
        if (Component* component = components[i]) WakeComponent(*component);
    }
    // Handles to the children are copied first, since callbacks may reparent or destroy them and
    // change children_ during the loop.
    std::vector<Ref<GameObject>> children;
    for (Transform* child : transform_->children_) children.emplace_back(&child->gameObject());
    for (const Ref<GameObject>& child : children) {
        if (!activeInHierarchy_) return;
        // Skips a child that was destroyed, is switched off itself, was already woken by a
        // callback, or has moved to another parent.
        if (child && child->activeSelf_ && !child->activeInHierarchy_ && child->transform_->parent_ == transform_)
            child->Activate();
    }
}

void GameObject::Deactivate()
{
    // Cleared first, so an Activate still running further up the call stack sees it and stops.
    activeInHierarchy_ = false;
    Runtime& runtime = Runtime::Current();
    const ComponentSnapshot components(*this);
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i];
        Behaviour* behaviour = component ? component->AsBehaviour() : nullptr;
        if (!behaviour) continue;
        // Routines stop even for a behaviour that is not registered, such as a disabled one, so
        // this comes before the registered_ test.
        runtime.routines().StopAll(*behaviour);
        if (behaviour->registered_) {
            behaviour->registered_ = false;
            runtime.Unregister(*behaviour);
            Runtime::Call(*behaviour, &Behaviour::OnDisable, "OnDisable");
        }
    }
    std::vector<Ref<GameObject>> children;
    for (Transform* child : transform_->children_) children.emplace_back(&child->gameObject());
    for (const Ref<GameObject>& child : children)
        if (child && child->activeInHierarchy_) child->Deactivate();
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component)
{
    // The back pointers must be set before waking, as Awake may already ask for the object or its
    // transform.
    component->gameObject_ = this;
    component->transform_ = transform_;
    Component* attached = component.get();
    components_.push_back(std::move(component));
    if (activeInHierarchy_ && !destroying_) WakeComponent(*attached);
    return attached;
}

void GameObject::RemoveComponent(Component& component)
{
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& owned) { return owned.get() == &component; });
    // Erasing the unique_ptr destroys the component; one that is not in the list is ignored.
    if (it != components_.end()) components_.erase(it);
}

void GameObject::DestroyNow()
{
    if (destroying_) return;
    Runtime& runtime = Runtime::Current();
    // Deactivating first gives enabled behaviours their OnDisable before OnDestroy.
    if (activeInHierarchy_) Deactivate();

    // Depth first, parents before children: the order the hierarchy was woken in.
    std::vector<GameObject*> hierarchy;
    std::vector<GameObject*> pending{this};
    while (!pending.empty()) {
        GameObject* object = pending.back();
        pending.pop_back();
        if (object->destroying_) continue;
        // Marks the whole hierarchy before the first OnDestroy runs, so callbacks can no longer
        // reactivate or wake its objects.
        object->destroying_ = true;
        hierarchy.push_back(object);
        // The stack pops the last entry first, so children go on in reverse: for A then B, B is
        // pushed, then A, and A is popped first.
        const auto& children = object->transform_->children_;
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.push_back(&(*child)->gameObject());
    }
    for (GameObject* object : hierarchy) {
        const ComponentSnapshot components(*object);
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* component = components[i];
            Behaviour* behaviour = component ? component->AsBehaviour() : nullptr;
            if (!behaviour) continue;
            runtime.routines().StopAll(*behaviour);
            // OnDestroy goes only to behaviours whose Awake has run; clearing the flag first keeps
            // it from running twice.
            if (behaviour->awoken_) {
                behaviour->awoken_ = false;
                Runtime::Call(*behaviour, &Behaviour::OnDestroy, "OnDestroy");
            }
        }
    }

    // Unlink from whatever holds this object, then free the hierarchy leaves first.
    transform_->Unlink();
    rootScene_ = nullptr;
    // Walking backwards releases children before their parents. Clearing children_ drops a
    // parent's pointers to transforms released earlier in this loop.
    for (auto object = hierarchy.rbegin(); object != hierarchy.rend(); ++object) {
        runtime.NotifyObjectDestroying(**object);
        (*object)->transform_->children_.clear();
        runtime.Release(**object);
    }
}

std::vector<GameObject*> GameObject::AllObjects(bool includeInactive)
{
    // The predicate answers false for each object, so the walk never stops early and collects them
    // in order.
    std::vector<GameObject*> found;
    FirstObject([&](GameObject& object) {
        found.push_back(&object);
        return false;
    }, includeInactive);
    return found;
}

// Returns the first object for which `matches` is true, or nullptr. The walk holds plain pointers,
// so `matches` must not destroy objects that are still waiting.
GameObject* GameObject::FirstObject(const std::function<bool(GameObject&)>& matches, bool includeInactive)
{
    std::vector<GameObject*> pending;
    for (Scene* scene : Runtime::Current().loadedScenes()) {
        const auto& roots = scene->GetRootGameObjects();
        for (auto root = roots.rbegin(); root != roots.rend(); ++root) pending.push_back(*root);
        while (!pending.empty()) {
            GameObject* object = pending.back();
            pending.pop_back();
            // Skipping an inactive object also skips its subtree, where nothing can be active in
            // the hierarchy.
            if (!includeInactive && !object->activeInHierarchy_) continue;
            if (matches(*object)) return object;
            const auto& children = object->transform_->children_;
            for (auto child = children.rbegin(); child != children.rend(); ++child)
                pending.push_back(&(*child)->gameObject());
        }
    }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath)
{
    const bool fromRoot = nameOrPath.starts_with('/');
    if (fromRoot) nameOrPath.remove_prefix(1);
    const auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos && !fromRoot)
        return FirstObject([&](GameObject& object) { return object.name_ == nameOrPath; });
    // "Canvas/HUD/Ammo" splits into "Canvas" and "HUD/Ammo". "/Canvas" has lost its leading slash
    // by now, so first is "Canvas", rest is empty, and only a root can match.
    const std::string_view first = nameOrPath.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
    GameObject* found = nullptr;
    FirstObject([&](GameObject& object) {
        // A match on the first name alone does not end the search: if the rest of the path is
        // missing or inactive below it, the walk goes on to the next object of that name.
        if (object.name_ != first || (fromRoot && object.transform_->parent_)) return false;
        if (rest.empty()) found = &object;
        else if (Transform* below = object.transform_->Find(rest); below && below->gameObject().activeInHierarchy_)
            found = &below->gameObject();
        return found != nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag)
{
    return FirstObject([&](GameObject& object) { return object.tag_ == tag; });
}

// Lists active objects only, since the walk runs with its default of leaving out inactive ones.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag)
{
    std::vector<GameObject*> found;
    FirstObject([&](GameObject& object) {
        if (object.tag_ == tag) found.push_back(&object);
        return false;
    });
    return found;
}

} // namespace engine
