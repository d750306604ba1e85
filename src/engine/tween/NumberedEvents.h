#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {

// One channel for the whole process on which events are known by number (the scene flow's
// pause, continue, restart ...), apart from the named event bus. A payload, when there is one,
// travels as std::any. Handlers run in the order they were added; a handler added or removed
// while a dispatch is under way takes effect from the next dispatch. A handler that throws is
// logged, and the others still run. Main thread only.
class NumberedEvents {
public:
    using Handler = std::function<void(const std::any& payload)>;
    // Never 0, so that 0 can stand for "no listener".
    using Token = std::uint64_t;

    static Token AddListener(int number, Handler handler);
    // Unknown and already removed tokens are ignored.
    static void RemoveListener(Token token);
    // Handlers receive an empty payload.
    static void Dispatch(int number);
    static void Dispatch(int number, std::any payload);
    // Forgets every listener of every number.
    static void Clear();
    static std::size_t ListenerCount(int number);

    // The game keeps its numbers in enumerations.
    template <class Number>
        requires std::is_enum_v<Number>
    static Token AddListener(Number number, Handler handler)
    {
        return AddListener(static_cast<int>(number), std::move(handler));
    }
    template <class Number>
        requires std::is_enum_v<Number>
    static void Dispatch(Number number)
    {
        Dispatch(static_cast<int>(number));
    }
    template <class Number>
        requires std::is_enum_v<Number>
    static void Dispatch(Number number, std::any payload)
    {
        Dispatch(static_cast<int>(number), std::move(payload));
    }
    template <class Number>
        requires std::is_enum_v<Number>
    static std::size_t ListenerCount(Number number)
    {
        return ListenerCount(static_cast<int>(number));
    }
};

} // namespace engine
