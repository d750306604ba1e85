#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Told when a pointer goes down and comes up on the element without dragging something else.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

} // namespace engine
