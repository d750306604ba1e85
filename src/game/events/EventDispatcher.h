#pragma once

#include "game/events/EventManager.h"

#include <memory>

namespace game {

// The process-wide access point of the event bus. It and its one EventManager live until the
// program ends, across scene loads.
class EventDispatcher {
public:
    static EventDispatcher& GetInstance();

    // The bus itself, created on first use.
    EventManager& GetEventManagerInstance();
    bool IsInitEventManager() const { return isInitEventManager; }

    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

private:
    EventDispatcher() = default;

    std::unique_ptr<EventManager> eventManager;
    bool isInitEventManager = false;
};

} // namespace game
