#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"
#include "engine/ui/BeginDragHandler.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/EndDragHandler.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

// A view onto content larger than itself (shop lists, the kill feed history). Dragging moves the
// content with the pointer along the enabled axes; Clamped keeps the content covering the
// viewport (or, when it is smaller, pinned by its pivot). normalizedPosition is 0 at the left and
// bottom ends and 1 at the right and top ends.
class ScrollRect : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    Ref<RectTransform> content;
    // The visible area; the scroll rect's own rectangle when unset.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    ListenerList<Vector2> onValueChanged;

    Vector2 normalizedPosition();
    void SetNormalizedPosition(const glm::vec2& position);
    bool isDragging() const { return dragging_; }

    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnEndDrag(const PointerEventData& eventData) override;

    static void Describe(FieldList<ScrollRect> fields);

private:
    RectTransform* View() const;
    // The content's bounds in the viewport's space.
    Rect ContentBounds();
    bool PointerInContentSpace(const glm::vec2& screenPoint, Vector2& local) const;
    // Moves the content to the given anchored position, clamped as the movement type asks.
    void MoveContent(const glm::vec2& anchoredPosition);

    bool dragging_ = false;
    Vector2 pointerStart_{0.0f, 0.0f};
    Vector2 contentStart_{0.0f, 0.0f};
};

} // namespace engine
