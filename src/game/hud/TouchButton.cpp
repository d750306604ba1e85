#include "game/hud/TouchButton.h"

#include "engine/data/FieldCodec.h"
#include "engine/input/InputFeed.h"

namespace game {

void TouchButton::OnPointerDown(const engine::PointerEventData&)
{
    Feed(true);
}

void TouchButton::OnPointerUp(const engine::PointerEventData&)
{
    Feed(false);
}

void TouchButton::OnDisable()
{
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
