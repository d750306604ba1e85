#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {

// One pointer (a touch or the mouse) as the event system tracks it, handed to every handler.
// Positions are screen pixels, origin bottom-left, y up.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0.0f, 0.0f};
    // Movement since the previous event of this pointer.
    Vector2 delta{0.0f, 0.0f};
    Vector2 pressPosition{0.0f, 0.0f};
    // The topmost element under the pointer when it went down, and now.
    Ref<GameObject> pointerPressRaycast;
    Ref<GameObject> pointerCurrentRaycast;
    // The objects handling this press: the one told of down and up, the one that may be clicked,
    // the one being dragged.
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerClick;
    Ref<GameObject> pointerDrag;
    bool pressed = false;
    bool dragging = false;
    // Cleared when a drag starts on something other than the pressed element (a list scrolled
    // from one of its buttons must not click the button).
    bool eligibleForClick = false;
};

} // namespace engine
