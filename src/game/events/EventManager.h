#pragma once

#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"

#include <concepts>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace game {

// An owner that can tell whether it is still alive (every engine::Object, and anything else that
// hands out the same kind of lifetime token).
template <class T>
concept HasLifetime = requires(const T& owner) {
    { owner.lifetime() } -> std::convertible_to<std::shared_ptr<const engine::Lifetime>>;
};

// The process-wide named event bus. Events are named by strings; each name carries one argument
// signature of zero to three values, and a listener is a member function of an owning object,
// identified by the pair (owner, handler).
//
// Owners that expose lifetime() (every engine::Object) are skipped once they are dead, even when
// they die in the middle of a delivery that already copied them. The bus cannot see the death of
// any other owner: such an owner must remove its listeners before it is freed.
//
// Text travels as std::string: a handler taking `const std::string&` has the signature
// (std::string), and a string literal given to TriggerEvent arrives as a std::string.
class EventManager {
public:
    EventManager() = default;
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // Appends the listener; the same pair added twice is called twice. Throws std::logic_error
    // when the name already has listeners of another signature.
    template <class Owner, class Class, class... Args>
        requires std::derived_from<Owner, Class> && (sizeof...(Args) <= 3)
    void AddEventListener(std::string_view eventCode, Owner* owner, void (Class::*handler)(Args...))
    {
        CheckHandlerArguments<Args...>();
        std::shared_ptr<const engine::Lifetime> lifetime;
        if constexpr (HasLifetime<Owner>) {
            if (owner) lifetime = owner->lifetime();
        }
        CheckAnd_AddNewListener(eventCode, MakeListener(eventCode, "AddEventListener", owner, handler, std::move(lifetime)));
    }

    // Removes the last occurrence of the pair; an unknown name or pair changes nothing. Throws
    // std::logic_error when the name has listeners of another signature.
    template <class Owner, class Class, class... Args>
        requires std::derived_from<Owner, Class> && (sizeof...(Args) <= 3)
    void RemoveEventListener(std::string_view eventCode, Owner* owner, void (Class::*handler)(Args...))
    {
        CheckHandlerArguments<Args...>();
        CheckIsCanRemoveListener(eventCode, *MakeListener(eventCode, "RemoveEventListener", owner, handler, nullptr));
    }

    // Calls every listener the name has at this moment, in the order they were added. Throws
    // std::logic_error when the listeners' signature is not that of the arguments given; a
    // listener that throws anything else is logged and the others are still called.
    template <class... Args>
        requires(sizeof...(Args) <= 3)
    void TriggerEvent(std::string_view eventCode, Args&&... args)
    {
        auto* listeners = FindListeners(eventCode);
        if (!listeners) return;
        const std::tuple<BusArgument<Args>...> values(std::forward<Args>(args)...);
        Deliver(eventCode, *listeners, SignatureOf<BusArgument<Args>...>(), &values,
                &MismatchMessage<BusArgument<Args>...>);
    }

    // True for every name that ever had a listener added, even when its list is empty now.
    bool IsContainsEvent(std::string_view eventCode) const;
    // Drops every name and listener.
    void Clear();

private:
    struct Signature {
        std::type_index type;
        std::string name; // "Callback", "Callback<int>", "Callback<int, bool>"
    };

    class Listener {
    public:
        Listener(const Signature& signatureOfHandler, std::shared_ptr<const engine::Lifetime> ownerLifetime)
            : signature(&signatureOfHandler), lifetime(std::move(ownerLifetime))
        {
        }
        virtual ~Listener() = default;
        // `arguments` points at the std::tuple of the listener's own decayed argument types.
        virtual void Invoke(const void* arguments) const = 0;
        virtual bool IsSamePair(const Listener& other) const = 0;
        bool IsOwnerAlive() const { return !lifetime || lifetime->alive; }

        const Signature* signature;
        std::shared_ptr<const engine::Lifetime> lifetime; // empty for owners the bus cannot watch
    };

    template <class Class, class... Args>
    class MemberListener final : public Listener {
    public:
        using Handler = void (Class::*)(Args...);
        MemberListener(Class* listenerOwner, Handler listenerHandler, std::shared_ptr<const engine::Lifetime> ownerLifetime)
            : Listener(SignatureOf<std::decay_t<Args>...>(), std::move(ownerLifetime)), owner(listenerOwner),
              handler(listenerHandler)
        {
        }
        void Invoke(const void* arguments) const override
        {
            const auto& values = *static_cast<const std::tuple<std::decay_t<Args>...>*>(arguments);
            std::apply([this](const auto&... value) { (owner->*handler)(value...); }, values);
        }
        bool IsSamePair(const Listener& other) const override
        {
            const auto* same = dynamic_cast<const MemberListener*>(&other);
            return same && same->owner == owner && same->handler == handler;
        }

    private:
        Class* owner;
        Handler handler;
    };

    using ListenerList = std::vector<std::shared_ptr<const Listener>>;
    using MismatchMessageFn = std::string (*)(std::string_view eventCode, const std::string& needed);

    template <class T>
    using BusArgument = std::conditional_t<std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>,
                                           std::string, std::decay_t<T>>;

    template <class... Args>
    static void CheckHandlerArguments()
    {
        // One set of argument values is shared by every listener of a delivery, so no handler may
        // change it or move from it.
        static_assert(((!std::is_reference_v<Args> ||
                        (std::is_lvalue_reference_v<Args> && std::is_const_v<std::remove_reference_t<Args>>)) && ...),
                      "bus handlers take their arguments by value or by const reference");
    }

    template <class Owner, class Class, class... Args>
    static std::shared_ptr<const Listener> MakeListener(std::string_view eventCode, const char* operation, Owner* owner,
                                                        void (Class::*handler)(Args...),
                                                        std::shared_ptr<const engine::Lifetime> lifetime)
    {
        if (!owner || !handler) ThrowMissingListener(eventCode, operation);
        return std::make_shared<const MemberListener<Class, Args...>>(static_cast<Class*>(owner), handler, std::move(lifetime));
    }

    template <class... Args>
    static const Signature& SignatureOf()
    {
        static const Signature signature{typeid(std::tuple<Args...>), SignatureName({engine::TypeName<Args>()...})};
        return signature;
    }

    template <class... Args>
    static std::string MismatchMessage(std::string_view eventCode, const std::string& needed)
    {
        return TriggerMismatchMessage(eventCode, needed, {engine::TypeName<Args>()...});
    }

    static std::string SignatureName(const std::vector<std::string>& argumentNames);
    static std::string TriggerMismatchMessage(std::string_view eventCode, const std::string& needed,
                                              const std::vector<std::string>& givenNames);
    [[noreturn]] static void ThrowMissingListener(std::string_view eventCode, const char* operation);

    void CheckAnd_AddNewListener(std::string_view eventCode, std::shared_ptr<const Listener> listener);
    void CheckIsCanRemoveListener(std::string_view eventCode, const Listener& listener);
    ListenerList* FindListeners(std::string_view eventCode);
    void Deliver(std::string_view eventCode, ListenerList& listeners, const Signature& signature, const void* arguments,
                 MismatchMessageFn mismatchMessage);

    std::map<std::string, ListenerList, std::less<>> eventDict;
};

} // namespace game
