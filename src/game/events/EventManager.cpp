/*
 * Keeps the listeners of each event name in one list and delivers raised events to them. The
 * templates in the header turn a handler into a type-erased record with a signature, then call the
 * untyped methods here to add, remove or invoke it. Adding keeps a list to a single signature,
 * which lets the other checks look at the front record alone. Delivery checks the type before the
 * argument pointer is cast back, so that check must come before Invoke.
 */
#include "game/events/EventManager.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <exception>

namespace game {

namespace {
template <class List>
void DropListenersOfDeadOwners(List& listeners)
{
    std::erase_if(listeners, [](const auto& listener) { return !listener->IsOwnerAlive(); });
}
} // namespace

// Removing listeners leaves the name's entry in the map, so a known name turns unknown again only
// through Clear.
bool EventManager::IsContainsEvent(std::string_view eventCode) const { return eventDict.find(eventCode) != eventDict.end(); }

void EventManager::Clear() { eventDict.clear(); }

std::string EventManager::SignatureName(const std::vector<std::string>& argumentNames)
{
    if (argumentNames.empty()) return "Callback";
    return fmt::format("Callback<{}>", fmt::join(argumentNames, ", "));
}

std::string EventManager::TriggerMismatchMessage(std::string_view eventCode, const std::string& needed,
                                                 const std::vector<std::string>& givenNames)
{
    // The texts are fixed, oddities included: tools and people search the logs for them. The
    // three-argument text never names the third type.
    switch (givenNames.size()) {
    // With no arguments given, the text leaves out the needed type.
    case 0:
        return fmt::format("triggerEvnet {0} error : eventCode of parameters are not match.", eventCode);
    case 1:
        return fmt::format("triggerEvnet {0} error : eventCode of parameters are not match. Needed type {1}, given p1 type {2}.",
                           eventCode, needed, givenNames[0]);
    case 2:
        return fmt::format("triggerEvnet {0} error : eventCode of parameters are not match. Needed type{1}, given p1 p2 type "
                           "[{2}], [type{3}].",
                           eventCode, needed, givenNames[0], givenNames[1]);
    default:
        return fmt::format("triggerEvnet {0} error : eventCode of parameters are not match. Needed type{1}, given p1 p2 p3 "
                           "type [{2}], [type{3}],[4].",
                           eventCode, needed, givenNames[0], givenNames[1]);
    }
}

void EventManager::ThrowMissingListener(std::string_view eventCode, const char* operation)
{
    // MakeListener relies on this call not returning: it builds the record right after it without
    // testing the pointers again.
    throw std::logic_error(fmt::format("{} {}: the listener needs an owner and a handler", operation, eventCode));
}

void EventManager::CheckAnd_AddNewListener(std::string_view eventCode, std::shared_ptr<const Listener> listener)
{
    auto entry = eventDict.find(eventCode);
    if (entry == eventDict.end()) entry = eventDict.emplace(std::string(eventCode), ListenerList{}).first;
    auto& listeners = entry->second;
    // A list of listeners whose owners all died without unsubscribing counts as empty.
    DropListenersOfDeadOwners(listeners);
    // The front record stands for the whole list. If it is Callback<int>, adding a Callback<bool>
    // throws before the push, so the list stays as it was. An empty list accepts any signature, so
    // a name can change its signature once its listeners are gone.
    if (!listeners.empty() && listeners.front()->signature->type != listener->signature->type) {
        throw std::logic_error(fmt::format(
            "trying to add incorrect eventCode Is {0}  need Listener eventCode Is {1} , given listener eventCode Is {2}.",
            eventCode, listeners.front()->signature->name, listener->signature->name));
    }
    listeners.push_back(std::move(listener));
}

// Works from a temporary record that MakeListener builds for the pair; it serves only for
// comparison and is not stored. The signature is checked before the pair is searched for, so a
// wrong handler type throws even when that pair was never added.
void EventManager::CheckIsCanRemoveListener(std::string_view eventCode, const Listener& listener)
{
    auto entry = eventDict.find(eventCode);
    if (entry == eventDict.end()) return;
    auto& listeners = entry->second;
    if (listeners.empty()) return;
    if (listeners.front()->signature->type != listener.signature->type) {
        throw std::logic_error(fmt::format(
            "trying to remove incorrect eventCode Is {0}  need Listener eventCode Is {1} , given listener eventCode Is {2}.",
            eventCode, listeners.front()->signature->name, listener.signature->name));
    }
    // Searches from the back, so that of several equal pairs the one added last goes first.
    const auto last = std::find_if(listeners.rbegin(), listeners.rend(),
                                   [&](const auto& candidate) { return candidate->IsSamePair(listener); });
    // A reverse iterator's base() lies one element after the one it refers to, hence the step with
    // std::next. In [A, B, A] the search for A stops at index 2, the stepped base is index 2 as
    // well, and erasing it leaves [A, B].
    if (last != listeners.rend()) listeners.erase(std::next(last).base());
}

// Returns null for an unknown name and for an emptied list alike, so TriggerEvent can leave before
// it copies the arguments. Map entries do not move when other names are added, so the pointer
// holds until Clear.
EventManager::ListenerList* EventManager::FindListeners(std::string_view eventCode)
{
    auto entry = eventDict.find(eventCode);
    if (entry == eventDict.end() || entry->second.empty()) return nullptr;
    return &entry->second;
}

void EventManager::Deliver(std::string_view eventCode, ListenerList& listeners, const Signature& signature,
                           const void* arguments, MismatchMessageFn mismatchMessage)
{
    // Pruning comes before the copy, so the snapshot starts without dead owners. A nested event of
    // the same name may prune the stored list again, which does not disturb the outer loop over
    // its own copy.
    DropListenersOfDeadOwners(listeners);
    // Listeners may add and remove listeners (of this name too) while they run: delivery goes to
    // the list as it was when the event was raised. The copy also keeps the listener records alive
    // when a listener clears the bus.
    const ListenerList snapshot = listeners;
    for (const auto& listener : snapshot) {
        // This throw lies outside the try block and so reaches the code that raised the event. As
        // a list holds one signature, a mismatch shows at the first record, before any handler has
        // run.
        if (listener->signature->type != signature.type)
            throw std::logic_error(mismatchMessage(eventCode, listener->signature->name));
        // An owner that died during this delivery (destroyed by an earlier listener) is not called.
        if (!listener->IsOwnerAlive()) continue;
        // Whatever a handler throws ends here, including a mismatch from an event it raises
        // itself, so the remaining listeners still get their turn.
        try {
            listener->Invoke(arguments);
        } catch (const std::exception& failure) {
            engine::Log::Error(failure.what());
        } catch (...) {
            engine::Log::Error("a listener of {} failed with an unknown error", eventCode);
        }
    }
}

} // namespace game
