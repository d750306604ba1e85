/*
 * Builds the one dispatcher on the first call and its bus on the first request, then hands out the
 * same objects.
 */
#include "game/events/EventDispatcher.h"

namespace game {

EventDispatcher& EventDispatcher::GetInstance()
{
    static EventDispatcher instance;
    return instance;
}

EventManager& EventDispatcher::GetEventManagerInstance()
{
    if (!isInitEventManager) {
        eventManager = std::make_unique<EventManager>();
        isInitEventManager = true;
    }
    return *eventManager;
}

} // namespace game
