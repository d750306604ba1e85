/*
 * Turns raw pointer positions and typed text into handler calls on interface objects. A press
 * raycasts through the root canvases, topmost first, and fixes which objects receive the release,
 * click and drag; moves and the release then work from that stored state, kept per pointer id.
 * Events go to the nearest object at or above the hit that has an active handler, while text goes
 * to the selected object alone. Handlers may call back into the system, so they get copies of the
 * pointer data, and state is stored before they run.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"
#include "engine/ui/BeginDragHandler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DeselectHandler.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/DropHandler.h"
#include "engine/ui/EndDragHandler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerUpHandler.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SelectHandler.h"
#include "engine/ui/TextInputHandler.h"

#include <algorithm>

namespace engine {

namespace {
// A disabled handler does not count, so FindHandler passes over its object and may settle on a
// parent instead.
template <class Handler>
bool HandlesOn(const GameObject& object)
{
    for (const auto& component : object.components()) {
        if (!dynamic_cast<Handler*>(component.get())) continue;
        const auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
        // A component that is not a Behaviour has no enabled state, so it counts as it is.
        if (!behaviour || behaviour->isActiveAndEnabled()) return true;
    }
    return false;
}

// The nearest object at or above `object` with an active handler of that kind.
template <class Handler>
GameObject* FindHandler(GameObject* object)
{
    // A null start, as after a raycast that hit nothing, gives null.
    for (Transform* at = object ? &object->transform() : nullptr; at; at = at->parent())
        if (HandlesOn<Handler>(at->gameObject())) return &at->gameObject();
    return nullptr;
}

// Tells every active handler of that kind on the object. A handler that throws is reported and
// the event goes on to the others, as a broken listener must not freeze the interface.
template <class Handler, class Call>
void Execute(const Ref<GameObject>& target, const char* eventName, Call call)
{
    GameObject* object = target.get();
    if (!object) return;
    // The list is copied because a handler may add or remove components, which would upset a loop
    // over the object's own list.
    std::vector<Ref<Component>> components;
    for (const auto& component : object->components()) components.emplace_back(component.get());
    for (const Ref<Component>& component : components) {
        auto* handler = dynamic_cast<Handler*>(component.get());
        if (!handler) continue;
        const auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
        // Tested right before each call, so a handler switched off by an earlier one is no longer
        // told.
        if (behaviour && !behaviour->isActiveAndEnabled()) continue;
        try {
            call(*handler);
        } catch (const std::exception& failure) {
            Log::Error("{} of {} on '{}' failed: {}", eventName, DemangledTypeName(typeid(*component)), object->name(),
                       failure.what());
        }
    }
}

// The order in which hierarchies draw: by sibling index from the scene root down.
std::vector<int> HierarchyPath(const Transform& transform)
{
    std::vector<int> path;
    for (const Transform* at = &transform; at; at = at->parent()) path.push_back(at->GetSiblingIndex());
    // Gathered from the object upwards, then reversed so that comparison starts at the scene root:
    // index 2 under a root object with index 1 gives {1, 2}.
    std::reverse(path.begin(), path.end());
    return path;
}

// The combined effect of the canvas groups from the root down to an element. It is passed by
// value, so one child's groups do not affect its siblings.
struct GroupState {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
};

// Walks a canvas in reverse drawing order (later siblings first, children before their parent)
// and returns the first graphic under the point. Rectangles are passed down, as the tree is laid
// out already.
Graphic* RaycastBelow(RectTransform& element, const Rect& ownRect, const glm::mat4& toScreen, const glm::vec2& point,
                      GroupState state)
{
    GameObject& object = element.gameObject();
    if (!object.activeInHierarchy()) return nullptr;
    // Masks and groups are read before the children because they apply to the whole branch.
    for (const auto& component : object.components()) {
        // Exact types: both classes are final, and this runs for every element on every touch.
        const std::type_info& type = typeid(*component);
        if (type == typeid(RectMask)) {
            // A point outside the mask rules out this object's graphics and everything below it.
            if (static_cast<const RectMask&>(*component).enabled() &&
                !element.ContainsScreenPoint(ownRect, toScreen, point))
                return nullptr;
            continue;
        }
        if (type != typeid(CanvasGroup)) continue;
        const auto* group = static_cast<const CanvasGroup*>(component.get());
        if (!group->enabled()) continue;
        // An inherited alpha of 0.5 and an own alpha of 0.4 combine to 0.2, or stay at 0.4 when
        // the group ignores its parents.
        if (group->ignoreParentGroups) state = GroupState{group->alpha, group->blocksRaycasts};
        else state = GroupState{state.alpha * group->alpha, state.blocksRaycasts && group->blocksRaycasts};
    }
    const auto& children = element.children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        auto* childRect = RectTransform::Of(*child);
        // A child without a rectangle transform is skipped together with its branch.
        if (!childRect) continue;
        if (Graphic* hit = RaycastBelow(*childRect, childRect->RectWithin(ownRect), toScreen, point, state)) return hit;
    }
    // This test must come after the children: one of them may have a group that ignores its
    // parents and so can still be hit inside a faded or blocked branch.
    if (state.alpha <= 0.0f || !state.blocksRaycasts) return nullptr;
    const auto& components = object.components();
    for (auto component = components.rbegin(); component != components.rend(); ++component) {
        auto* graphic = dynamic_cast<Graphic*>(component->get());
        if (!graphic || !graphic->enabled() || !graphic->raycastTarget) continue;
        if (element.ContainsScreenPoint(ownRect, toScreen, point)) return graphic;
    }
    return nullptr;
}
} // namespace

EventSystem& EventSystem::current() { return Runtime::Current().GetOrAddSubsystem<EventSystem>(); }

void EventSystem::RegisterCanvas(Canvas& canvas)
{
    // Entries of destroyed canvases are dropped here, and registering the same canvas twice keeps
    // one entry.
    std::erase_if(canvases_, [](const Ref<Canvas>& entry) { return !entry; });
    if (std::find(canvases_.begin(), canvases_.end(), Ref<Canvas>(&canvas)) == canvases_.end())
        canvases_.emplace_back(&canvas);
}

void EventSystem::UnregisterCanvas(Canvas& canvas)
{
    std::erase_if(canvases_, [&canvas](const Ref<Canvas>& entry) { return !entry || entry.get() == &canvas; });
}

std::vector<Canvas*> EventSystem::CanvasesInDrawOrder()
{
    struct Entry {
        Canvas* canvas;
        std::vector<int> path;
    };
    std::vector<Entry> roots;
    // Nested canvases are left out, since they are drawn and searched as part of their root.
    for (const Ref<Canvas>& canvas : canvases_)
        if (canvas && canvas->isActiveAndEnabled() && canvas->isRootCanvas())
            roots.push_back({canvas.get(), HierarchyPath(canvas->transform())});
    std::sort(roots.begin(), roots.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
        // Paths compare index by index, so with equal sorting orders {0, 3} draws before {1}, and
        // a parent before its descendants.
        return a.path < b.path;
    });
    std::vector<Canvas*> ordered;
    for (const Entry& entry : roots) ordered.push_back(entry.canvas);
    return ordered;
}

void EventSystem::UpdateLayout()
{
    for (Canvas* canvas : CanvasesInDrawOrder()) canvas->UpdateLayout();
}

// Lays out every root canvas first, because the search relies on current rectangles. It then goes
// from the last drawn canvas to the first, so the hit is the graphic seen on top.
Graphic* EventSystem::RaycastGraphic(const glm::vec2& screenPoint)
{
    const std::vector<Canvas*> canvases = CanvasesInDrawOrder();
    for (Canvas* canvas : canvases) canvas->UpdateLayout();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        RectTransform* root = (*canvas)->rectTransform();
        if (!root) continue;
        if (Graphic* hit =
                RaycastBelow(*root, root->rect(), (*canvas)->WorldToScreenMatrix(), screenPoint, GroupState{}))
            return hit;
    }
    return nullptr;
}

GameObject* EventSystem::Raycast(const glm::vec2& screenPoint)
{
    Graphic* hit = RaycastGraphic(screenPoint);
    return hit ? &hit->gameObject() : nullptr;
}

// Starts a press, moves the selection and picks the targets for the whole press, so later moves
// and the release reach them even when the pointer is elsewhere.
void EventSystem::PointerDown(int pointerId, const glm::vec2& screenPoint)
{
    if (const auto held = pointers_.find(pointerId); held != pointers_.end() && held->second.pressed)
        PointerUp(pointerId, held->second.position); // a lost release: finish that press first
    PointerEventData& data = pointers_[pointerId];
    // Clears the targets and drag state left from an earlier press.
    data = PointerEventData{};
    data.pointerId = pointerId;
    data.position = screenPoint;
    data.pressPosition = screenPoint;
    GameObject* hit = Raycast(screenPoint);
    data.pointerPressRaycast = hit;
    data.pointerCurrentRaycast = hit;
    data.pressed = true;
    data.eligibleForClick = true;

    GameObject* selectable = FindHandler<SelectHandler>(hit);
    // Pressing where nothing can be selected clears the selection.
    if (selectable != selected_.get()) SetSelectedGameObject(selectable);

    GameObject* press = FindHandler<PointerDownHandler>(hit);
    GameObject* click = FindHandler<PointerClickHandler>(hit);
    // Falling back to the click target lets PointerMove cancel the click when a list is dragged by
    // an element that handles only clicks.
    data.pointerPress = press ? press : click;
    data.pointerClick = click;
    data.pointerDrag = FindHandler<DragHandler>(hit);
    // Handlers get a copy, as one that calls back into the system may change or erase the stored
    // entry.
    const PointerEventData snapshot = data;
    Execute<PointerDownHandler>(press, "OnPointerDown",
                                [&](PointerDownHandler& handler) { handler.OnPointerDown(snapshot); });
}

void EventSystem::PointerMove(int pointerId, const glm::vec2& screenPoint)
{
    PointerEventData& data = pointers_[pointerId];
    data.pointerId = pointerId;
    // Must be computed before the position is overwritten: moving from (10, 10) to (13, 14) gives
    // (3, 4).
    data.delta = glm::vec2(screenPoint) - glm::vec2(data.position);
    data.position = screenPoint;
    if (!data.pressed) {
        // Only the mouse hovers; a touch exists while it is down.
        if (pointerId != kMousePointerId) pointers_.erase(pointerId);
        return;
    }
    data.pointerCurrentRaycast = Raycast(screenPoint);
    // Distance is measured from the press point, not the last position, so slow movement adds up.
    // With a threshold of 10, steps of 6 and 4 in one direction start the drag on the second.
    if (data.pointerDrag && !data.dragging && Vector2::Distance(screenPoint, data.pressPosition) >= dragThreshold) {
        data.dragging = true;
        const PointerEventData begin = data;
        Execute<BeginDragHandler>(begin.pointerDrag, "OnBeginDrag",
                                  [&](BeginDragHandler& handler) { handler.OnBeginDrag(begin); });
        // Looked up again because an OnBeginDrag handler may have released the pointer and erased
        // its entry.
        PointerEventData& after = pointers_[pointerId];
        // If one object takes both the press and the drag, it keeps both and can still be clicked
        // on release.
        if (after.pointerPress && after.pointerPress != after.pointerDrag) {
            // Dragging something else (a list) takes the press away from the element under it.
            const Ref<GameObject> pressed = after.pointerPress;
            // Cleared before the handlers run, so that the final PointerUp does not send this
            // object a second release.
            after.pointerPress = nullptr;
            after.eligibleForClick = false;
            const PointerEventData release = after;
            Execute<PointerUpHandler>(pressed, "OnPointerUp",
                                      [&](PointerUpHandler& handler) { handler.OnPointerUp(release); });
        }
    }
    const PointerEventData& now = pointers_[pointerId];
    // The move that starts a drag also sends OnDrag, right after OnBeginDrag.
    if (now.dragging) {
        const PointerEventData drag = now;
        Execute<DragHandler>(drag.pointerDrag, "OnDrag", [&](DragHandler& handler) { handler.OnDrag(drag); });
    }
}

void EventSystem::PointerUp(int pointerId, const glm::vec2& screenPoint)
{
    const auto found = pointers_.find(pointerId);
    // A release without a press, or a second release, is ignored.
    if (found == pointers_.end() || !found->second.pressed) return;
    // Copied because the stored entry is reset or erased before the handlers below use the data.
    PointerEventData data = found->second;
    data.delta = glm::vec2(screenPoint) - glm::vec2(data.position);
    data.position = screenPoint;
    GameObject* hit = Raycast(screenPoint);
    data.pointerCurrentRaycast = hit;
    // The pointer is released before anyone hears of it, so that a handler may press again.
    if (pointerId == kMousePointerId) {
        // The mouse keeps an entry with its position, so hover queries still work after the
        // release.
        found->second = PointerEventData{};
        found->second.pointerId = pointerId;
        found->second.position = data.position;
    } else {
        pointers_.erase(found);
    }

    // The pressed object hears of the release wherever the pointer is by now.
    Execute<PointerUpHandler>(data.pointerPress, "OnPointerUp",
                              [&](PointerUpHandler& handler) { handler.OnPointerUp(data); });
    // The release must lead to the same click handler as the press, though not to the same
    // graphic: pressing a button's label and releasing on its icon still clicks.
    if (data.eligibleForClick && data.pointerClick && FindHandler<PointerClickHandler>(hit) == data.pointerClick.get())
        Execute<PointerClickHandler>(data.pointerClick, "OnPointerClick",
                                     [&](PointerClickHandler& handler) { handler.OnPointerClick(data); });
    if (data.dragging) {
        // The drop target is found under the release point and told before the dragged object gets
        // OnEndDrag.
        if (GameObject* target = FindHandler<DropHandler>(hit))
            Execute<DropHandler>(target, "OnDrop", [&](DropHandler& handler) { handler.OnDrop(data); });
        Execute<EndDragHandler>(data.pointerDrag, "OnEndDrag",
                                [&](EndDragHandler& handler) { handler.OnEndDrag(data); });
    }
}

// Raycasts afresh from the last known position. An unknown pointer, such as a touch already
// lifted, gives false.
bool EventSystem::IsPointerOverUI(int pointerId)
{
    const auto found = pointers_.find(pointerId);
    return found != pointers_.end() && RaycastGraphic(found->second.position) != nullptr;
}

// The result points into the stored entry, so do not keep it past the release of a touch, which
// erases that entry.
const PointerEventData* EventSystem::pointer(int pointerId) const
{
    const auto found = pointers_.find(pointerId);
    return found == pointers_.end() ? nullptr : &found->second;
}

// Clicks the centre of the element and tells whether the element or something below it was on top
// there. The click is sent either way, so a covering element receives it instead.
bool EventSystem::Click(GameObject& element)
{
    auto* rect = RectTransform::Of(&element.transform());
    const Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
    if (!canvas || !element.activeInHierarchy()) {
        Log::Error("Click on '{}': it is not an active element of a canvas", element.name());
        return false;
    }
    // The centre is read from the layout, which has to be current first.
    UpdateLayout();
    const glm::vec2 centre = rect->GetScreenRect(*canvas).center();
    // Checked before clicking, because the click's handlers may move or hide elements.
    GameObject* hit = Raycast(centre);
    Click(centre);
    return hit && hit->transform().IsChildOf(element.transform());
}

void EventSystem::Click(const glm::vec2& screenPoint)
{
    // A full press and release, so selection changes and press handlers run as they do for a real
    // pointer.
    PointerDown(kScriptedPointerId, screenPoint);
    PointerUp(kScriptedPointerId, screenPoint);
}

void EventSystem::SetSelectedGameObject(GameObject* object)
{
    if (object == selected_.get()) return;
    const Ref<GameObject> previous = selected_;
    // Stored before either handler runs, so one that asks for the selection already sees the new
    // object.
    selected_ = object;
    Execute<DeselectHandler>(previous, "OnDeselect", [](DeselectHandler& handler) { handler.OnDeselect(); });
    Execute<SelectHandler>(selected_, "OnSelect", [](SelectHandler& handler) { handler.OnSelect(); });
}

// Text goes to the selected object itself, never to its parents, and is dropped when nothing is
// selected.
void EventSystem::TypeText(std::string_view text)
{
    Execute<TextInputHandler>(selected_, "OnTextInput",
                              [text](TextInputHandler& handler) { handler.OnTextInput(text); });
}

void EventSystem::Backspace()
{
    Execute<TextInputHandler>(selected_, "OnBackspace", [](TextInputHandler& handler) { handler.OnBackspace(); });
}

// The selection stays as it is; a handler that wants to give it up must do so itself.
void EventSystem::Submit()
{
    Execute<TextInputHandler>(selected_, "OnSubmit", [](TextInputHandler& handler) { handler.OnSubmit(); });
}

} // namespace engine
