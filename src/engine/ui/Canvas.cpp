/*
 * Works out which canvas heads a hierarchy and derives scale, screen matrix, layout and drawing
 * order from it. A nested canvas defers to the topmost enabled canvas above it for scale and
 * matrix. Enabling a canvas ties its rectangle to it and registers it with the event system, which
 * then lays it out and searches it for pointer hits; disabling undoes both.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/FieldCodec.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <array>

namespace engine {

namespace {
void CollectGraphics(const GameObject& object, std::vector<Graphic*>& found)
{
    // An inactive object ends the walk for its whole branch, so below only each graphic's own
    // enabled flag needs testing.
    if (!object.activeInHierarchy()) return;
    for (Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->enabled()) found.push_back(graphic);
    // Children follow their parent's graphics and so draw over them.
    for (const Transform* child : object.transform().children()) CollectGraphics(child->gameObject(), found);
}
} // namespace

bool Canvas::isRootCanvas() const
{
    // Starts at the parent; a disabled canvas above does not count.
    for (const Transform* at = transform().parent(); at; at = at->parent())
        if (const auto* above = at->gameObject().GetComponent<Canvas>(); above && above->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const
{
    Canvas* root = nullptr;
    // Each match replaces the one before, so the topmost wins. This canvas counts even while
    // disabled, the others only when enabled.
    for (const Transform* at = &transform(); at; at = at->parent())
        if (auto* canvas = at->gameObject().GetComponent<Canvas>(); canvas && (canvas == this || canvas->enabled()))
            root = canvas;
    return root;
}

float Canvas::scaleFactor() const
{
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return 1.0f;
    // Only the root's scaler matters; one on a nested canvas has no effect here.
    const auto* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.0f;
    return scaler->ScaleFactorFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

glm::mat4 Canvas::WorldToScreenMatrix() const
{
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return root->worldToScreen;
    // A screen canvas kept under a moving object (a player rig) still covers the screen: its
    // pixels are measured in its parent's space.
    const Transform* holder = root->transform().parent();
    return holder ? holder->worldToLocalMatrix() : glm::mat4(1.0f);
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(&transform()); }

void Canvas::UpdateLayout()
{
    RectTransform* root = rectTransform();
    if (!root) return;
    // The root's rectangle must be settled first, because everything below is laid out from it.
    root->UpdateLayout();
    root->ApplyLayoutBelow(root->rect());
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const
{
    std::vector<Graphic*> found;
    CollectGraphics(gameObject(), found);
    return found;
}

void Canvas::OnEnable()
{
    RectTransform* rect = rectTransform();
    if (!rect) {
        Log::Error("Canvas of '{}' needs a rectangle transform (make the object with a \"rect\"); it is left out",
                   name());
        return;
    }
    rect->drivingCanvas_ = this;
    EventSystem::current().RegisterCanvas(*this);
}

void Canvas::OnDisable()
{
    if (RectTransform* rect = rectTransform()) rect->drivingCanvas_ = nullptr;
    // Unlike EventSystem::current(), this does not create an event system just to unregister from
    // it.
    if (auto* events = Runtime::Current().GetSubsystem<EventSystem>()) events->UnregisterCanvas(*this);
}

template <>
struct EnumNames<Canvas::RenderMode> {
    static constexpr std::array names{"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"};
};

void Canvas::Describe(FieldList<Canvas> fields)
{
    fields.Field("renderMode", &Canvas::renderMode).Field("sortingOrder", &Canvas::sortingOrder);
}

} // namespace engine
