#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

namespace engine {

class Canvas;
class RectTransform;

// Something an interface draws over its element's rectangle (an image, a text). Graphics are
// what pointers hit: the topmost active, enabled raycastTarget graphic under a pointer takes it.
class Graphic : public Behaviour {
public:
    Color color = Color::white;
    bool raycastTarget = true;

    // The element's rectangle transform; nullptr on an object with a plain transform.
    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // The tint a selectable puts over its target graphic to show its state (normal, pressed,
    // disabled); kept apart from `color` so that the graphic's own colour survives.
    Color transitionColor() const { return transitionColor_; }
    void SetTransitionColor(const Color& tint) { transitionColor_ = tint; }
    // What the renderer draws with: colour, state tint and the alpha of the canvas groups above.
    Color drawColor() const;

    static void Describe(FieldList<Graphic> fields);

private:
    Color transitionColor_ = Color::white;
};

} // namespace engine
