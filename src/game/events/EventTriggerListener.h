#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

#include <concepts>
#include <functional>
#include <utility>

namespace game {

// Attaches handlers to buttons and toggles. Every button of the game is attached through here
// with the click sound on, so that all of them sound alike.
class EventTriggerListener {
public:
    // Adds a click handler; with isNeedClickAudio the button sound plays before the listener runs.
    // An absent button is ignored.
    template <class Listener>
        requires std::invocable<Listener&>
    static void OnClickAddListener(engine::Button* button, Listener listener, bool isNeedClickAudio)
    {
        if (!button) return;
        button->onClick.AddListener([listener = std::move(listener), isNeedClickAudio]() mutable {
            if (isNeedClickAudio) PlayClickSound();
            listener();
        });
    }

    // Binds one to three values when attaching; the click passes them to the listener, silently.
    template <class Listener, class... Values>
        requires(sizeof...(Values) >= 1 && sizeof...(Values) <= 3 && std::invocable<Listener&, Values&...>)
    static void OnClickAddListener(engine::Button* button, Listener listener, Values... values)
    {
        if (!button) return;
        button->onClick.AddListener(
            [listener = std::move(listener), ... bound = std::move(values)]() mutable { listener(bound...); });
    }

    // Each change of the toggle calls the listener with the new value. Toggles play no sound.
    static void OnToggleValueChangedListener(engine::Toggle* toggle, std::function<void(bool)> listener,
                                             bool isNeedClickAudio);

private:
    static void PlayClickSound();
};

} // namespace game
