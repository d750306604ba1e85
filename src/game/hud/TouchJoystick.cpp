/*
 * Converts a finger's screen position into a stick value no longer than 1 and sends it under
 * joystickName. Press and drag both go through Follow, which maps the point into the rect, asks
 * AxisFor for the value and moves the knob. Lifting and disabling go through Release, which
 * returns knob and value to zero.
 */
#include "game/hud/TouchJoystick.h"

#include "engine/data/FieldCodec.h"
#include "engine/input/InputFeed.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <glm/geometric.hpp>

namespace game {

engine::Vector2 TouchJoystick::AxisFor(const engine::Vector2& local) const
{
    if (radius <= 0.0f) return {0.0f, 0.0f};
    glm::vec2 axis = glm::vec2(local) / radius;
    const float length = glm::length(axis);
    // Only lengths above 1 are scaled back, which keeps the direction: with radius 90, (45, 0)
    // gives (0.5, 0), while (120, 90) has length 1.67 and becomes (0.8, 0.6).
    if (length > 1.0f) axis /= length;
    return engine::Vector2(axis.x, axis.y);
}

void TouchJoystick::OnPointerDown(const engine::PointerEventData& eventData)
{
    Follow(eventData);
}

void TouchJoystick::OnDrag(const engine::PointerEventData& eventData)
{
    Follow(eventData);
}

void TouchJoystick::OnPointerUp(const engine::PointerEventData&)
{
    Release();
}

void TouchJoystick::OnEnable()
{
    engine::TouchInput::AddSceneControl(gameObject(), engine::TouchInput::SceneControl::Joystick);
}

void TouchJoystick::OnDisable()
{
    engine::TouchInput::RemoveSceneControl(gameObject());
    if (engaged_) Release();
}

void TouchJoystick::Follow(const engine::PointerEventData& eventData)
{
    auto* rect = engine::RectTransform::Of(&transform());
    const engine::Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
    engine::Vector2 local;
    // When the point can't be mapped, the previous value and knob position stay in force.
    if (!canvas || !rect->ScreenPointToLocalPoint(*canvas, eventData.position, local)) return;
    // The local point is measured from the pivot; the stick's centre is the middle of its rect.
    const engine::Rect own = rect->rect();
    const engine::Vector2 fromCentre(local.x - (own.x + own.width / 2.0f), local.y - (own.y + own.height / 2.0f));
    const engine::Vector2 axis = AxisFor(fromCentre);
    engaged_ = true;
    // Placed from the limited axis, so the knob stops at radius however far the finger goes.
    if (knob) knob->anchoredPosition = axis * radius;
    if (!joystickName.empty()) engine::InputFeed::SetJoystick(joystickName, axis);
}

void TouchJoystick::Release()
{
    engaged_ = false;
    if (knob) knob->anchoredPosition = engine::Vector2(0.0f, 0.0f);
    if (!joystickName.empty()) engine::InputFeed::SetJoystick(joystickName, engine::Vector2(0.0f, 0.0f));
}

void TouchJoystick::Describe(engine::FieldList<TouchJoystick> fields)
{
    fields.Field("joystickName", &TouchJoystick::joystickName)
        .Field("radius", &TouchJoystick::radius)
        .Field("knob", &TouchJoystick::knob);
}

} // namespace game
