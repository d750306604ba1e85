#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>

namespace engine {

class Object;

// Shared between an object and every handle to it; the object clears it when it is freed.
struct Lifetime {
    bool alive = true;
};

// A weak handle to an engine object: it tests false once the object has been destroyed.
// Anything that outlives the current frame holds objects through Ref, never through a raw pointer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Qualified, so that a component with a member of its own called `lifetime` still works.
    Ref(T* object) : object_(object), lifetime_(object ? object->Object::lifetime() : nullptr) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get())
    {
    }

    T* get() const { return lifetime_ && lifetime_->alive ? object_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const
    {
        T* object = get();
        if (!object) throw std::logic_error("Ref: the object behind this handle has been destroyed");
        return *object;
    }

    // Handles compare by the object they were made from, so a handle to a destroyed object still
    // equals another handle to it, but never a null handle.
    template <class U>
    bool operator==(const Ref<U>& other) const
    {
        return static_cast<const void*>(object_) == static_cast<const void*>(other.object_) &&
               lifetime_ == other.lifetime_;
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // Dynamic down-cast through the hierarchy; an empty handle when the object is of another type.
    template <class U>
    Ref<U> As() const
    {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    template <class>
    friend class Ref;

    T* object_ = nullptr;
    std::shared_ptr<const Lifetime> lifetime_;
};

} // namespace engine
