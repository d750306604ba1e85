/*
 * Intersects the screen rectangles of the active masks from an object up to the root. An empty
 * result means no mask applies, which differs from a rectangle of zero size, where nothing is
 * visible.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

std::optional<Rect> RectMask::ScreenClipRect(const GameObject& object)
{
    std::optional<Rect> clip;
    for (Transform* at = &object.transform(); at; at = at->parent()) {
        const auto* mask = at->gameObject().GetComponent<RectMask>();
        auto* rect = RectTransform::Of(at);
        if (!mask || !mask->isActiveAndEnabled() || !rect) continue;
        const Canvas* canvas = rect->rootCanvas();
        if (!canvas) continue;
        const Rect own = rect->GetScreenRect(*canvas);
        if (!clip) {
            clip = own;
            continue;
        }
        // Masks that do not overlap give zero size, never a negative one: 0-10 and 20-30 give xMin
        // 20 and xMax 20.
        const float xMin = std::max(clip->xMin(), own.xMin());
        const float yMin = std::max(clip->yMin(), own.yMin());
        clip = Rect::MinMax(xMin, yMin, std::max(xMin, std::min(clip->xMax(), own.xMax())),
                            std::max(yMin, std::min(clip->yMax(), own.yMax())));
    }
    return clip;
}

} // namespace engine
