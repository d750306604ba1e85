#include "game/player/InputControl.h"

#include "engine/data/FieldCodec.h"
#include "engine/input/TouchInput.h"

namespace game {

void InputControl::Update()
{
    using engine::TouchInput;
    fireHold = TouchInput::GetButton(kFireButton) || TouchInput::GetButton(kFireLeftButton) || autoShoot;
    firePress = TouchInput::GetButtonDown(kFireButton);
    fireUp = TouchInput::GetButtonUp(kFireButton);
    zoomHold = TouchInput::GetButton(kZoomButton);
    zoomPress = TouchInput::GetButtonDown(kZoomButton);
    reloadPress = TouchInput::GetButtonDown(kReloadButton);
}

void InputControl::Describe(engine::FieldList<InputControl>) {}

} // namespace game
