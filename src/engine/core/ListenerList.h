#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// The listeners of an interface event (a button's click, a toggle's change): called in the order
// they were added. A listener added or removed while the list is being invoked takes effect from
// the next invocation.
template <class... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token AddListener(Listener listener)
    {
        const Token token = ++lastToken_;
        listeners_.push_back({token, std::move(listener)});
        return token;
    }
    void RemoveListener(Token token)
    {
        std::erase_if(listeners_, [token](const Entry& entry) { return entry.token == token; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const
    {
        const auto snapshot = listeners_;
        for (const auto& entry : snapshot) entry.listener(args...);
    }

private:
    struct Entry {
        Token token;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    Token lastToken_ = 0;
};

} // namespace engine
