#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Told when a dragging pointer is released over the element.
class DropHandler {
public:
    virtual ~DropHandler() = default;
    virtual void OnDrop(const PointerEventData& eventData) = 0;
};

} // namespace engine
