#pragma once

#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue picked by pressing or dragging along the slider. The
// value follows the pointer across the handle's area (the handle's parent, else the fill's
// parent, else the slider itself); the fill stretches from the start to the value and the handle
// sits at it. With wholeNumbers the value is rounded.
class Slider : public Selectable, public DragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    ListenerList<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); listeners hear only real changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnEnable() override;

    static void Describe(FieldList<Slider> fields);

private:
    float ClampValue(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateFromPointer(const glm::vec2& screenPoint);
    RectTransform* DragArea() const;

    float value_ = 0.0f;
};

} // namespace engine
