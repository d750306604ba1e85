/*
 * Turns pointer down and up events into one held state, which Feed passes on under buttonName;
 * being disabled ends a hold just as lifting the finger does.
 */
#include "game/hud/TouchButton.h"

#include "engine/data/FieldCodec.h"
#include "engine/input/InputFeed.h"
#include "engine/input/TouchInput.h"

namespace game {

void TouchButton::OnPointerDown(const engine::PointerEventData&)
{
    Feed(true);
}

void TouchButton::OnPointerUp(const engine::PointerEventData&)
{
    Feed(false);
}

void TouchButton::OnEnable()
{
    engine::TouchInput::AddSceneControl(gameObject(), engine::TouchInput::SceneControl::Button);
}

void TouchButton::OnDisable()
{
    engine::TouchInput::RemoveSceneControl(gameObject());
    // Checking held_ keeps an unpressed button from sending a release when it is disabled.
    if (held_) Feed(false);
}

void TouchButton::Feed(bool held)
{
    held_ = held;
    if (!buttonName.empty()) engine::InputFeed::SetButton(buttonName, held);
}

void TouchButton::Describe(engine::FieldList<TouchButton> fields)
{
    fields.Field("buttonName", &TouchButton::buttonName);
}

} // namespace game
