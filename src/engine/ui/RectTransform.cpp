/*
 * Turns anchors, pivot and sizeDelta into rectangles, local positions and screen corners. Sizes
 * are computed from the parent's rectangle downwards, while world and screen corners also depend
 * on the transforms, which ApplyLayout must have set first. The non-const queries therefore run
 * UpdateLayout before they measure; the const ones that take a rectangle rely on the caller having
 * done so. A canvas that drives the screen rectangle overrides the root's own layout values.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

#include <glm/matrix.hpp>

#include <algorithm>
#include <vector>

namespace engine {

namespace {
float Cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

// True when the point lies inside the quad (corners in order) or on its edges, whichever way the
// corners wind: a mirrored or rotated element still takes hits.
bool QuadContains(const std::array<Vector2, 4>& quad, const glm::vec2& point)
{
    // Inside a convex quad the point is on the same side of all four edges. A zero means it is on
    // an edge's line and counts for either side.
    bool anyPositive = false;
    bool anyNegative = false;
    for (std::size_t i = 0; i < 4; ++i) {
        const float side = Cross(glm::vec2(quad[(i + 1) % 4]) - glm::vec2(quad[i]), point - glm::vec2(quad[i]));
        anyPositive = anyPositive || side > 0.0f;
        anyNegative = anyNegative || side < 0.0f;
    }
    return !(anyPositive && anyNegative);
}
} // namespace

void RectTransform::SetOffsetMin(const glm::vec2& offset)
{
    const glm::vec2 change = offset - glm::vec2(offsetMin());
    sizeDelta = glm::vec2(sizeDelta) - change;
    anchoredPosition = glm::vec2(anchoredPosition) + change * (glm::vec2(1.0f) - glm::vec2(pivot));
}

void RectTransform::SetOffsetMax(const glm::vec2& offset)
{
    const glm::vec2 change = offset - glm::vec2(offsetMax());
    sizeDelta = glm::vec2(sizeDelta) + change;
    // The pivot's share of the growth moves the position, which keeps offsetMin unchanged.
    anchoredPosition = glm::vec2(anchoredPosition) + change * glm::vec2(pivot);
}

Rect RectTransform::ParentRect() const
{
    if (const auto* parentRect = RectTransform::Of(parent())) return parentRect->rect();
    // Without a rectangle above, the parent size is zero, so anchors add nothing and sizeDelta is
    // the whole size.
    return {};
}

// Climbs through the parents on each call and reads no local position, so the size is current even
// before layout. Tree walks use RectWithin to avoid the climb.
Rect RectTransform::rect() const { return RectWithin(ParentRect()); }

Rect RectTransform::RectWithin(const Rect& parentRect) const
{
    if (const Canvas* canvas = drivingCanvas_.get(); canvas && canvas->DrivesScreenRect()) {
        const float scale = canvas->scaleFactor();
        // Dividing by the scale gives canvas units: 1920 by 1080 pixels at scale 2 is 960 by 540.
        const glm::vec2 size =
            glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scale;
        return {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    }
    // With a parent 400 wide, anchors at 0.25 and 0.75 and sizeDelta 20, the width is 200 + 20 =
    // 220; a pivot of 0.5 then puts x at -110.
    const glm::vec2 size = parentRect.size() * (glm::vec2(anchorMax) - glm::vec2(anchorMin)) + glm::vec2(sizeDelta);
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::ApplyLayout(const Rect& parentRect)
{
    if (const Canvas* canvas = drivingCanvas_.get(); canvas && canvas->DrivesScreenRect()) {
        // The root covers the screen in pixels: canvas units times the scale factor.
        const float scale = canvas->scaleFactor();
        const Vector3 position(0.5f * static_cast<float>(Screen::width()), 0.5f * static_cast<float>(Screen::height()),
                               0.0f);
        const Rect own = RectWithin(parentRect);
        // These fields are overwritten on each layout, so values set on a driven root do not last.
        anchorMin = Vector2::zero;
        anchorMax = Vector2::zero;
        pivot = Vector2(0.5f, 0.5f);
        sizeDelta = own.size();
        anchoredPosition = Vector2(position.x, position.y);
        // The transform is written only where it differs, so a settled layout changes nothing.
        if (localPosition() != position) SetLocalPosition(position);
        if (localScale() != Vector3(scale, scale, scale)) SetLocalScale(Vector3(scale, scale, scale));
        if (localRotation() != Quaternion()) SetLocalRotation(Quaternion());
        return;
    }
    // At the top of a hierarchy (a world-space canvas) nothing lays the rectangle out: its
    // position is its own.
    if (!RectTransform::Of(parent())) return;
    // The anchor point lies between the anchors at the pivot's fraction: 0.25 and 0.75 with pivot
    // 0.5 give 0.5. In a parent spanning -200 to 200, that is x = 0 before anchoredPosition is
    // added.
    const glm::vec2 anchorPoint =
        glm::vec2(anchorMin) + (glm::vec2(anchorMax) - glm::vec2(anchorMin)) * glm::vec2(pivot);
    const glm::vec2 place = glm::vec2(parentRect.min()) + parentRect.size() * anchorPoint + glm::vec2(anchoredPosition);
    const Vector3 current = localPosition();
    if (current.x != place.x || current.y != place.y) SetLocalPosition(Vector3(place.x, place.y, current.z));
}

void RectTransform::ApplyLayoutBelow(const Rect& ownRect)
{
    for (Transform* child : children()) {
        auto* childRect = RectTransform::Of(child);
        // A plain transform ends the walk on its branch, so rectangles below it are not laid out
        // here.
        if (!childRect) continue;
        childRect->ApplyLayout(ownRect);
        childRect->ApplyLayoutBelow(childRect->RectWithin(ownRect));
    }
}

void RectTransform::UpdateLayout()
{
    // Collected from this element upwards, then laid out from the top down, because each rectangle
    // needs its parent's. The chain holds at least this element, and it stops at the first plain
    // transform.
    std::vector<RectTransform*> chain;
    for (Transform* at = this; at; at = at->parent()) {
        auto* rectAt = RectTransform::Of(at);
        if (!rectAt) break;
        chain.push_back(rectAt);
    }
    Rect parentRect = chain.back()->ParentRect();
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        (*at)->ApplyLayout(parentRect);
        parentRect = (*at)->RectWithin(parentRect);
    }
}

std::array<Vector3, 4> RectTransform::GetWorldCorners()
{
    UpdateLayout();
    return WorldCornersOf(rect());
}

std::array<Vector3, 4> RectTransform::WorldCornersOf(const Rect& own) const
{
    return {TransformPoint(glm::vec3(own.xMin(), own.yMin(), 0.0f)),
            TransformPoint(glm::vec3(own.xMin(), own.yMax(), 0.0f)),
            TransformPoint(glm::vec3(own.xMax(), own.yMax(), 0.0f)),
            TransformPoint(glm::vec3(own.xMax(), own.yMin(), 0.0f))};
}

std::array<Vector2, 4> RectTransform::GetScreenCorners(const Canvas& canvas)
{
    UpdateLayout();
    return ScreenCornersOf(rect(), canvas.WorldToScreenMatrix());
}

std::array<Vector2, 4> RectTransform::ScreenCornersOf(const Rect& own, const glm::mat4& toScreen) const
{
    const std::array<Vector3, 4> world = WorldCornersOf(own);
    std::array<Vector2, 4> screen;
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::vec4 projected = toScreen * glm::vec4(glm::vec3(world[i]), 1.0f);
        // Perspective needs the division by w; a w of zero leaves the coordinates undivided.
        const float w = projected.w != 0.0f ? projected.w : 1.0f;
        screen[i] = Vector2(projected.x / w, projected.y / w);
    }
    return screen;
}

Rect RectTransform::GetScreenRect(const Canvas& canvas)
{
    const std::array<Vector2, 4> corners = GetScreenCorners(canvas);
    // A rotated element has corners in any order of position, so the bounds take all four into
    // account.
    glm::vec2 low = corners[0];
    glm::vec2 high = corners[0];
    for (const Vector2& corner : corners) {
        low = glm::min(low, glm::vec2(corner));
        high = glm::max(high, glm::vec2(corner));
    }
    return Rect::MinMax(low.x, low.y, high.x, high.y);
}

Rect RectTransform::GetScreenRect()
{
    const Canvas* canvas = rootCanvas();
    return canvas ? GetScreenRect(*canvas) : Rect{};
}

bool RectTransform::ScreenPointToLocalPoint(const Canvas& canvas, const glm::vec2& screenPoint, Vector2& localPoint)
{
    UpdateLayout();
    // The screen point is a ray through the canvas's projection; it meets the element's plane.
    const glm::mat4 fromScreen = glm::inverse(canvas.WorldToScreenMatrix());
    // Two depths at the same pixel give two points on its ray.
    const glm::vec4 nearPoint = fromScreen * glm::vec4(screenPoint, -1.0f, 1.0f);
    const glm::vec4 farPoint = fromScreen * glm::vec4(screenPoint, 1.0f, 1.0f);
    if (nearPoint.w == 0.0f || farPoint.w == 0.0f) return false;
    // In the element's own space its plane is z = 0, whatever its rotation in the world.
    const glm::vec3 origin = glm::vec3(InverseTransformPoint(glm::vec3(nearPoint) / nearPoint.w));
    const glm::vec3 end = glm::vec3(InverseTransformPoint(glm::vec3(farPoint) / farPoint.w));
    const glm::vec3 direction = end - origin;
    // A ray parallel to the plane never meets it, and localPoint is left untouched.
    if (std::abs(direction.z) < 1e-9f) return false;
    // With origin z at 10 and end z at -10, direction.z is -20 and the plane is met at 0.5,
    // halfway.
    const float along = -origin.z / direction.z;
    localPoint = Vector2(origin.x + direction.x * along, origin.y + direction.y * along);
    return true;
}

bool RectTransform::ContainsScreenPoint(const Canvas& canvas, const glm::vec2& screenPoint)
{
    return QuadContains(GetScreenCorners(canvas), screenPoint);
}

bool RectTransform::ContainsScreenPoint(const Rect& own, const glm::mat4& worldToScreen,
                                        const glm::vec2& screenPoint) const
{
    return QuadContains(ScreenCornersOf(own, worldToScreen), screenPoint);
}

Canvas* RectTransform::rootCanvas() const
{
    Canvas* found = nullptr;
    // The walk goes on after a match, so the last enabled canvas found is the outermost; disabled
    // ones are passed over.
    for (const Transform* at = this; at; at = at->parent())
        if (auto* canvas = at->gameObject().GetComponent<Canvas>(); canvas && canvas->enabled()) found = canvas;
    return found;
}

void RectTransform::Describe(FieldList<RectTransform> fields)
{
    fields.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
}

} // namespace engine
