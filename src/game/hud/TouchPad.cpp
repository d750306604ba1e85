#include "game/hud/TouchPad.h"

#include "engine/data/FieldCodec.h"
#include "engine/input/InputFeed.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/PointerEventData.h"

namespace game {

void TouchPad::OnEnable()
{
    engine::TouchInput::AddSceneControl(gameObject(), engine::TouchInput::SceneControl::LookPad);
}

void TouchPad::OnDisable() { engine::TouchInput::RemoveSceneControl(gameObject()); }

void TouchPad::OnDrag(const engine::PointerEventData& eventData)
{
    if (!padName.empty()) engine::InputFeed::AddPadDelta(padName, eventData.delta * pixelScale);
}

void TouchPad::Describe(engine::FieldList<TouchPad> fields)
{
    fields.Field("padName", &TouchPad::padName).Field("pixelScale", &TouchPad::pixelScale);
}

} // namespace game
