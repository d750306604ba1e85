#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Told once a pointer pressed on the element has moved past the drag threshold.
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

} // namespace engine
