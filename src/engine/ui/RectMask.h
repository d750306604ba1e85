#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Rect.h"

#include <optional>

namespace engine {

class GameObject;

// Clips what lies below it to its own rectangle: the renderer scissors its children's drawing and
// pointers outside it reach none of them (the rows of a scrolled list that left the view).
class RectMask final : public Behaviour {
public:
    // The screen rectangle that the enabled masks at and above `object` leave visible; nothing
    // when no mask clips it.
    static std::optional<Rect> ScreenClipRect(const GameObject& object);
};

} // namespace engine
