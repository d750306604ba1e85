#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Told on every move of a pointer that is dragging the element.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

} // namespace engine
