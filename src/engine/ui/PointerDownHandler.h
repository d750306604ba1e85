#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Told when a pointer goes down on the element (or on a child without a handler of its own).
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

} // namespace engine
