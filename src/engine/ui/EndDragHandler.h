#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Told when the pointer dragging the element is released.
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

} // namespace engine
