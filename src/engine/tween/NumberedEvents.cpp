/*
 * Keeps process-wide listener lists by number and calls them on dispatch. A second index from
 * token to number lets a listener be removed by its token alone, so adding, removing and clearing
 * must change both maps together. Dispatch works on a copy of the list, which leaves handlers free
 * to add, remove or clear listeners while it runs.
 */
#include "engine/tween/NumberedEvents.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {
struct Listener {
    NumberedEvents::Token token;
    // Shared, so that a dispatch's copy of the list stays callable whatever happens to the list.
    std::shared_ptr<const NumberedEvents::Handler> handler;
};

struct Channel {
    std::unordered_map<int, std::vector<Listener>> listeners;
    std::unordered_map<NumberedEvents::Token, int> numbers;
    NumberedEvents::Token lastToken = 0;
};

Channel& TheChannel()
{
    static Channel channel;
    return channel;
}
} // namespace

NumberedEvents::Token NumberedEvents::AddListener(int number, Handler handler)
{
    Channel& channel = TheChannel();
    // Incremented before use, so the first token is 1.
    const Token token = ++channel.lastToken;
    channel.listeners[number].push_back({token, std::make_shared<const Handler>(std::move(handler))});
    channel.numbers.emplace(token, number);
    return token;
}

void NumberedEvents::RemoveListener(Token token)
{
    Channel& channel = TheChannel();
    const auto found = channel.numbers.find(token);
    if (found == channel.numbers.end()) return;
    auto list = channel.listeners.find(found->second);
    if (list != channel.listeners.end()) {
        std::erase_if(list->second, [token](const Listener& listener) { return listener.token == token; });
        if (list->second.empty()) channel.listeners.erase(list);
    }
    channel.numbers.erase(found);
}

void NumberedEvents::Dispatch(int number) { Dispatch(number, std::any()); }

void NumberedEvents::Dispatch(int number, std::any payload)
{
    Channel& channel = TheChannel();
    const auto list = channel.listeners.find(number);
    if (list == channel.listeners.end()) return;
    // A handler may erase the stored list or make it reallocate, which would break a loop running
    // over it.
    const std::vector<Listener> snapshot = list->second;
    for (const Listener& listener : snapshot) {
        // Calling an empty handler would throw std::bad_function_call and log an error at every
        // dispatch.
        if (!*listener.handler) continue;
        try {
            (*listener.handler)(payload);
        } catch (const std::exception& failure) {
            Log::Error("A listener of numbered event {} failed: {}", number, failure.what());
        } catch (...) {
            Log::Error("A listener of numbered event {} failed", number);
        }
    }
}

// The token counter carries on, so a token from before Clear can't match a listener added later.
void NumberedEvents::Clear()
{
    Channel& channel = TheChannel();
    channel.listeners.clear();
    channel.numbers.clear();
}

std::size_t NumberedEvents::ListenerCount(int number)
{
    const Channel& channel = TheChannel();
    const auto list = channel.listeners.find(number);
    return list == channel.listeners.end() ? 0 : list->second.size();
}

} // namespace engine
