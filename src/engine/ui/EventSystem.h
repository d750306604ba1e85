#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Vector.h"
#include "engine/ui/PointerEventData.h"

#include <map>
#include <string_view>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Graphic;

// Turns pointers (touches by id, the mouse) into interface events. Every source feeds the same
// three calls with screen points in pixels (origin bottom-left, y up). A press hits the topmost
// graphic under it (canvases by sortingOrder, then later siblings over earlier ones) among the
// active, enabled raycastTarget graphics whose canvas groups let rays through and are not fully
// transparent, and that no RectMask above clips away; each event then goes to the nearest object at or above the hit
// that handles it: down, up, click (down and up on the same element), begin drag once the pointer has moved
// dragThreshold pixels, drag, drop and end drag. It also holds the selected object, which
// receives typed text.
class EventSystem : public Subsystem {
public:
    static constexpr int kMousePointerId = -1;
    // The pointer that Click() uses, so that it never disturbs a real touch or the mouse.
    static constexpr int kScriptedPointerId = -2;

    // The event system of the current runtime, added on first use.
    static EventSystem& current();

    float dragThreshold = 5.0f;

    void PointerDown(int pointerId, const glm::vec2& screenPoint);
    void PointerMove(int pointerId, const glm::vec2& screenPoint);
    void PointerUp(int pointerId, const glm::vec2& screenPoint);
    // Whether that pointer (pressed, or the mouse hovering) is over an element that takes rays;
    // the look pad ignores such touches.
    bool IsPointerOverUI(int pointerId);
    // The pointer's state; nullptr for a touch that is not down.
    const PointerEventData* pointer(int pointerId) const;
    // Every pointer tracked: the touches that are down, and the mouse.
    const std::map<int, PointerEventData>& pointers() const { return pointers_; }

    // A press and release at the centre of the element, or at a point. True when the element (or
    // one of its children) was what the press hit.
    bool Click(GameObject& element);
    void Click(const glm::vec2& screenPoint);

    // The topmost graphic under a screen point, or nullptr.
    Graphic* RaycastGraphic(const glm::vec2& screenPoint);
    GameObject* Raycast(const glm::vec2& screenPoint);

    GameObject* selectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* object);
    // Keyboard input for the selected object.
    void TypeText(std::string_view text);
    void Backspace();
    void Submit();

    // Root canvases that are active and enabled, first drawn first.
    std::vector<Canvas*> CanvasesInDrawOrder();
    // Lays out every canvas; hit-testing does this first, so positions are never a frame old.
    void UpdateLayout();

private:
    friend class Canvas;
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);

    std::vector<Ref<Canvas>> canvases_;
    std::map<int, PointerEventData> pointers_;
    Ref<GameObject> selected_;
};

} // namespace engine
