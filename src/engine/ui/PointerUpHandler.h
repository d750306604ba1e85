#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Told when the pointer that went down on the element is released, wherever that happens.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

} // namespace engine
