/*
 * Hands toggle handlers straight to the toggle's change event and plays the button sound through
 * the registered effect player; an absent toggle or player means nothing happens.
 */
#include "game/events/EventTriggerListener.h"

#include "game/frontend/EffectPlayer.h"

namespace game {

void EventTriggerListener::OnToggleValueChangedListener(engine::Toggle* toggle, std::function<void(bool)> listener,
                                                        bool /*isNeedClickAudio: toggles stay silent*/)
{
    if (!toggle) return;
    toggle->onValueChanged.AddListener(std::move(listener));
}

void EventTriggerListener::PlayClickSound()
{
    if (EffectPlayer* player = EffectPlayer::Current()) player->PlayEffect(SoundType::Sound_Button, 1.0f);
}

} // namespace game
