#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/ui/Rect.h"

#include <array>
#include <typeinfo>

namespace engine {

class Canvas;

// The transform of an interface element: a rectangle placed by anchors within its parent's
// rectangle. Anchors are fractions of the parent rectangle; the element's size is the span between
// its anchors plus sizeDelta; the pivot is the point of the element (as fractions of its own size)
// that sits anchoredPosition away from the anchor point. x and y of the local position follow from
// these values (z, rotation and scale stay the element's own), so move an element through
// anchoredPosition. The root of a screen-space canvas is placed by its canvas to cover the screen,
// in screen pixels; any other rectangle at the top of its hierarchy (a world-space canvas) keeps
// its own position and takes its size from sizeDelta.
class RectTransform final : public Transform {
public:
    // The transform as a rectangle, or nullptr for a plain one. Layout and hit tests ask this of
    // every element, so it compares types instead of searching the class tree.
    static RectTransform* Of(Transform* transform)
    {
        return transform && typeid(*transform) == typeid(RectTransform) ? static_cast<RectTransform*>(transform)
                                                                        : nullptr;
    }
    static const RectTransform* Of(const Transform* transform)
    {
        return transform && typeid(*transform) == typeid(RectTransform) ? static_cast<const RectTransform*>(transform)
                                                                        : nullptr;
    }

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 anchoredPosition{0.0f, 0.0f};

    // The lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2::one - pivot); }
    void SetOffsetMin(const glm::vec2& offset);
    void SetOffsetMax(const glm::vec2& offset);
    // Sets all four anchors to one point or stretches them over the whole parent.
    void SetAnchors(const glm::vec2& min, const glm::vec2& max)
    {
        anchorMin = min;
        anchorMax = max;
    }

    // The element's rectangle in its own space (the pivot is the origin).
    Rect rect() const;

    // Lays out this element and its ancestors so that their transforms follow their anchors.
    void UpdateLayout();
    // World corners in the order bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners();
    // The corners on the screen of the given canvas (pixels, origin bottom-left), same order.
    std::array<Vector2, 4> GetScreenCorners(const Canvas& canvas);
    // The smallest screen rectangle that holds the element, on the given canvas or its own.
    Rect GetScreenRect(const Canvas& canvas);
    Rect GetScreenRect();
    // Where a screen point falls in this element's rectangle space; false when the point's ray
    // misses the element's plane.
    bool ScreenPointToLocalPoint(const Canvas& canvas, const glm::vec2& screenPoint, Vector2& localPoint);
    bool ContainsScreenPoint(const Canvas& canvas, const glm::vec2& screenPoint);
    // For walks over a tree that is already laid out: the element's rectangle as they computed
    // it and the canvas's projection, so that nothing is looked up again per element.
    bool ContainsScreenPoint(const Rect& ownRect, const glm::mat4& worldToScreen, const glm::vec2& screenPoint) const;
    std::array<Vector3, 4> WorldCornersOf(const Rect& ownRect) const;
    std::array<Vector2, 4> ScreenCornersOf(const Rect& ownRect, const glm::mat4& worldToScreen) const;
    // The rectangle this element has inside a parent rectangle (the screen, for a canvas root).
    Rect RectWithin(const Rect& parentRect) const;

    // The outermost canvas above (or on) this element; nullptr outside any canvas.
    Canvas* rootCanvas() const;

    static void Describe(FieldList<RectTransform> fields);

private:
    friend class Canvas;

    Rect ParentRect() const;
    // Places this element within a parent rectangle that is already laid out.
    void ApplyLayout(const Rect& parentRect);
    // Lays out the subtree below a laid-out element, passing each child its parent's rectangle.
    void ApplyLayoutBelow(const Rect& ownRect);

    // Set while a screen-space canvas on this object sizes it to the screen.
    Ref<Canvas> drivingCanvas_;
};

} // namespace engine
