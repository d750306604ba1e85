/*
 * Finds a graphic's canvas through its rectangle transform and mixes its drawn colour; both are
 * worked out anew on each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(&transform()); }

Canvas* Graphic::canvas() const
{
    const RectTransform* rect = rectTransform();
    return rect ? rect->rootCanvas() : nullptr;
}

Color Graphic::drawColor() const
{
    Color result = Color(glm::vec4(color) * glm::vec4(transitionColor_));
    // Only alpha is inherited: a factor of 0.5 turns 0.8 into 0.4.
    result.a *= CanvasGroup::InheritedAlpha(gameObject());
    return result;
}

void Graphic::Describe(FieldList<Graphic> fields)
{
    fields.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

} // namespace engine
