#pragma once

namespace game {

// Implemented by objects that subscribe to the bus as a group when they become active and
// unsubscribe when they become inactive.
class EventListener {
public:
    virtual ~EventListener() = default;
    virtual void RegisterEvent() = 0;
    virtual void UnRegisterEvent() = 0;
};

} // namespace game
