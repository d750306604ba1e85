/*
 * Keeps a value within its limits and maps it to anchors for the fill and handle, and maps pointer
 * positions back to values. A press or drag becomes a fraction of the drag area, then a value, and
 * ends in Set, which stores it, redraws and notifies. OnEnable adjusts the loaded value without
 * going through Set, so listeners are not told.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool Reversed(Slider::Direction direction)
{
    return direction == Slider::Direction::RightToLeft || direction == Slider::Direction::TopToBottom;
}
int Axis(Slider::Direction direction)
{
    return direction == Slider::Direction::LeftToRight || direction == Slider::Direction::RightToLeft ? 0 : 1;
}
} // namespace

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::ClampValue(float value) const
{
    // std::clamp needs its limits in order, so swapped ones are sorted here. NaN and both
    // infinities become the low limit.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    const float clamped = std::isfinite(value) ? std::clamp(value, low, high) : low;
    return wholeNumbers ? std::round(clamped) : clamped;
}

void Slider::Set(float value, bool notify)
{
    const float next = ClampValue(value);
    // An unchanged value stops here, so dragging within one whole-number step neither redraws nor
    // notifies again.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const
{
    // Equal limits would divide by zero below.
    if (maxValue == minValue) return 0.0f;
    // Swapped limits work too, as both signs cancel: from 10 to 0, a value of 8 gives -2 / -10 =
    // 0.2.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized)
{
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::UpdateVisuals()
{
    const int axis = Axis(direction);
    const float along = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 low = Vector2::zero;
        Vector2 high = Vector2::one;
        // At 0.3 the fill spans 0 to 0.3 of its parent, or 0.7 to 1 when reversed. The other axis
        // keeps the full 0 to 1.
        if (Reversed(direction)) low[axis] = 1.0f - along;
        else high[axis] = along;
        fill->SetAnchors(low, high);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 low = Vector2::zero;
        Vector2 high = Vector2::one;
        // Both anchors meet at one point along the axis, so the handle moves with the value and is
        // not stretched by it.
        low[axis] = high[axis] = Reversed(direction) ? 1.0f - along : along;
        handle->SetAnchors(low, high);
    }
}

// The handle and fill have anchors relative to their parents, so measuring the pointer in a
// parent's rectangle puts them where the pointer is.
RectTransform* Slider::DragArea() const
{
    if (const RectTransform* handle = handleRect.get())
        if (auto* area = RectTransform::Of(handle->parent())) return area;
    if (const RectTransform* fill = fillRect.get())
        if (auto* area = RectTransform::Of(fill->parent())) return area;
    return RectTransform::Of(&transform());
}

void Slider::UpdateFromPointer(const glm::vec2& screenPoint)
{
    RectTransform* area = DragArea();
    if (!area) return;
    const Canvas* canvas = area->rootCanvas();
    Vector2 local;
    if (!canvas || !area->ScreenPointToLocalPoint(*canvas, screenPoint, local)) return;
    const Rect bounds = area->rect();
    const int axis = Axis(direction);
    const float length = bounds.size()[axis];
    if (length <= 0.0f) return;
    float along = std::clamp((local[axis] - bounds.min()[axis]) / length, 0.0f, 1.0f);
    // Positions count from the left or bottom, so a reversed slider mirrors them: 0.2 along the
    // area becomes 0.8.
    if (Reversed(direction)) along = 1.0f - along;
    SetNormalizedValue(along);
}

void Slider::OnPointerDown(const PointerEventData& eventData)
{
    Selectable::OnPointerDown(eventData);
    // The base class has recorded the press and tinted the graphic by now; the value jumps to the
    // pointer at once, without waiting for a drag.
    if (IsInteractable()) UpdateFromPointer(eventData.position);
}

void Slider::OnDrag(const PointerEventData& eventData)
{
    if (IsInteractable()) UpdateFromPointer(eventData.position);
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    // Content sets the raw value; bring it into the range before anyone reads it.
    value_ = ClampValue(value_);
    // Called even when the clamping changed nothing, since the anchors have yet to be matched to
    // the loaded value.
    UpdateVisuals();
}

template <>
struct EnumNames<Slider::Direction> {
    static constexpr std::array names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

void Slider::Describe(FieldList<Slider> fields)
{
    // The shared fields are described by the base class, ahead of the slider's own.
    Selectable::Describe(fields.Base<Selectable>());
    fields.Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_);
}

} // namespace engine
