/*
 * Scrolls a content rectangle inside a view. A drag stores where the pointer and the content
 * began, and each move places the content at that start plus the pointer's travel. Drags and
 * SetNormalizedPosition both end in MoveContent, which applies the enabled axes, the clamping and
 * the change notice. The clamping and the scroll fractions rest on ContentBounds, which measures
 * the content in the view's space. OnDrag has no effect until OnBeginDrag has stored a start.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <algorithm>

namespace engine {

// Falls back to the object's own rectangle when no viewport is set. The result can still be null,
// so callers check it.
RectTransform* ScrollRect::View() const
{
    if (RectTransform* view = viewport.get()) return view;
    return RectTransform::Of(&transform());
}

Rect ScrollRect::ContentBounds()
{
    RectTransform* view = View();
    RectTransform* moved = content.get();
    if (!view || !moved) return {};
    glm::vec2 low(0.0f);
    glm::vec2 high(0.0f);
    // The first corner replaces the zero seeds. Without this flag the box would always stretch to
    // include the view's origin.
    bool first = true;
    for (const Vector3& corner : moved->GetWorldCorners()) {
        const glm::vec2 local = glm::vec2(glm::vec3(view->InverseTransformPoint(corner)));
        low = first ? local : glm::min(low, local);
        high = first ? local : glm::max(high, local);
        first = false;
    }
    return Rect::MinMax(low.x, low.y, high.x, high.y);
}

bool ScrollRect::PointerInContentSpace(const glm::vec2& screenPoint, Vector2& local) const
{
    RectTransform* moved = content.get();
    if (!moved) return false;
    // Measured in the parent's space, which stays put while the content moves under the pointer.
    // Without a RectTransform parent, the view's space serves instead.
    auto* space = RectTransform::Of(moved->parent());
    if (!space) space = View();
    const Canvas* canvas = space ? space->rootCanvas() : nullptr;
    return canvas && space->ScreenPointToLocalPoint(*canvas, screenPoint, local);
}

void ScrollRect::MoveContent(const glm::vec2& anchoredPosition)
{
    RectTransform* moved = content.get();
    RectTransform* view = View();
    if (!moved || !view) return;
    // Taken before the content moves, to be compared with the fraction at the end.
    const Vector2 before = normalizedPosition();
    Vector2 next = moved->anchoredPosition;
    if (horizontal) next.x = anchoredPosition.x;
    if (vertical) next.y = anchoredPosition.y;
    // Written unclamped first, because the clamping below measures the content where the move has
    // put it.
    moved->anchoredPosition = next;
    if (movementType == MovementType::Clamped) {
        const Rect bounds = ContentBounds();
        const Rect visible = view->rect();
        glm::vec2 shift(0.0f);
        for (int axis = 0; axis < 2; ++axis) {
            const float excess = visible.size()[axis] - bounds.size()[axis];
            // With a view from 0 to 100, content 60 long and a pivot of 1, the excess is 40 and
            // the content rests at 40 to 100.
            if (excess >= 0.0f) {
                // Smaller than the view: it rests where its pivot puts it.
                const float target = visible.min()[axis] + excess * moved->pivot[axis];
                shift[axis] = target - bounds.min()[axis];
            } else if (bounds.min()[axis] > visible.min()[axis]) {
                // A gap at the low end: content from 20 to 320 in a view from 0 to 100 shifts by
                // -20.
                shift[axis] = visible.min()[axis] - bounds.min()[axis];
            } else if (bounds.max()[axis] < visible.max()[axis]) {
                // A gap at the high end: content from -250 to 50 in the same view shifts by 50, to
                // -200 to 100.
                shift[axis] = visible.max()[axis] - bounds.max()[axis];
            }
        }
        // A disabled axis keeps its place even when it lies outside the clamped range.
        if (!horizontal) shift.x = 0.0f;
        if (!vertical) shift.y = 0.0f;
        moved->anchoredPosition = glm::vec2(moved->anchoredPosition) + shift;
    }
    moved->UpdateLayout();
    const Vector2 after = normalizedPosition();
    // Listeners hear changes of the fraction, not of the position. Content that fits the view
    // reports 0 throughout, so moving it is silent.
    if (after != before) onValueChanged.Invoke(after);
}

Vector2 ScrollRect::normalizedPosition()
{
    RectTransform* view = View();
    if (!view || !content) return Vector2::zero;
    const Rect bounds = ContentBounds();
    const Rect visible = view->rect();
    Vector2 position = Vector2::zero;
    for (int axis = 0; axis < 2; ++axis) {
        const float travel = bounds.size()[axis] - visible.size()[axis];
        if (travel <= 0.0f) continue;
        // With a view from 0 to 100 and content from -50 to 250, the travel is 200 and the
        // fraction is 50 / 200 = 0.25. The clamp matters for unrestricted content dragged past an
        // end.
        position[axis] = std::clamp((visible.min()[axis] - bounds.min()[axis]) / travel, 0.0f, 1.0f);
    }
    return position;
}

void ScrollRect::SetNormalizedPosition(const glm::vec2& position)
{
    RectTransform* moved = content.get();
    RectTransform* view = View();
    if (!moved || !view) return;
    const Rect bounds = ContentBounds();
    const Rect visible = view->rect();
    glm::vec2 target = moved->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        const float travel = bounds.size()[axis] - visible.size()[axis];
        if (travel <= 0.0f) continue;
        // The inverse of normalizedPosition: 0.25 of a travel of 200 wants the content's low edge
        // 50 below the view's. The difference from the present edge is then added to the anchored
        // position.
        const float wantedMin = visible.min()[axis] - std::clamp(position[axis], 0.0f, 1.0f) * travel;
        target[axis] += wantedMin - bounds.min()[axis];
    }
    MoveContent(target);
}

void ScrollRect::OnBeginDrag(const PointerEventData& eventData)
{
    // Measured from the press, so that the content stays under the finger from the first move on.
    if (!content || !PointerInContentSpace(eventData.pressPosition, pointerStart_)) return;
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& eventData)
{
    Vector2 now;
    if (!dragging_ || !PointerInContentSpace(eventData.position, now)) return;
    // Counted from the start of the drag rather than from the previous move, so clamping loses
    // nothing: a pointer that overshot an end must come back by that much before the content
    // follows again.
    MoveContent(glm::vec2(contentStart_) + (glm::vec2(now) - glm::vec2(pointerStart_)));
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

// The specialization has to stand before Describe, the first place that could instantiate the
// general template for this enum.
template <>
struct EnumNames<ScrollRect::MovementType> {
    static constexpr std::array names{"Unrestricted", "Clamped"};
};

void ScrollRect::Describe(FieldList<ScrollRect> fields)
{
    fields.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType);
}

} // namespace engine
