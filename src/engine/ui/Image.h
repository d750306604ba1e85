#pragma once

#include "engine/data/FieldListFwd.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A sprite (or a plain colour when it has none) over the element's rectangle. Simple stretches
// the sprite, Sliced keeps the sprite's border unstretched, Filled shows only fillAmount of it:
// a bar along an axis or a clock sweep (health bars, cool-downs).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
    // 1 right, 2 top, 3 left.

    SpriteHandle sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0-1.
    void SetFillAmount(float amount);

    // Where the sprite is drawn within the element: the whole rectangle, or with preserveAspect
    // the largest centred part of it with the sprite's proportions.
    Rect DrawRect() const;
    // For horizontal and vertical fills, the part of DrawRect that is filled.
    Rect FilledRect() const;
    // Sizes the element to the sprite's pixels.
    void SetNativeSize();
    // Shows `picture`, or hides the element when there is none: without a sprite it would be a
    // plain block of its colour.
    void ShowPicture(SpriteHandle picture);

    void Awake() override;

    static void Describe(FieldList<Image> fields);

private:
    float fillAmount_ = 1.0f;
};

} // namespace engine
