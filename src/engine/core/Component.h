#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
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
    Transform& transform() const { return *transform_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // This component as a behaviour, or nullptr: what a dynamic_cast would give, for the paths
    // that ask every component of an object each step.
    virtual Behaviour* AsBehaviour() { return nullptr; }

    // This component as a T, or nullptr: what dynamic_cast<T*> gives, but the answer is kept per
    // concrete type, since the lookups by type (GetComponent and its kin) ask it of every
    // component they pass, many times a frame.
    template <class T>
    T* As();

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
    // A small number for the component's concrete type, the same for every component of that type.
    int ConcreteTypeIndex()
    {
        if (typeIndex_ < 0) typeIndex_ = IndexOfType(typeid(*this));
        return typeIndex_;
    }
    static int IndexOfType(const std::type_info& type);

    GameObject* gameObject_ = nullptr;
    // The object's transform, which it keeps for life; held here too because engine loops ask
    // every component of a kind for it each step.
    Transform* transform_ = nullptr;
    int typeIndex_ = -1;
};

template <class T>
T* Component::As()
{
    if constexpr (std::is_base_of_v<T, Component>) {
        return this;
    } else {
        // Per concrete type: how far the T part lies from the component, or kNotA.
        static std::vector<std::ptrdiff_t> offsets;
        constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::min();
        constexpr std::ptrdiff_t kNotA = std::numeric_limits<std::ptrdiff_t>::max();
        const auto index = static_cast<std::size_t>(ConcreteTypeIndex());
        if (index >= offsets.size()) offsets.resize(index + 1, kUnknown);
        std::ptrdiff_t& offset = offsets[index];
        if (offset == kUnknown) {
            T* typed = dynamic_cast<T*>(this);
            offset = typed ? reinterpret_cast<char*>(typed) - reinterpret_cast<char*>(this) : kNotA;
        }
        return offset == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(this) + offset);
    }
}

} // namespace engine
