#pragma once

#include "game/frontend/SoundType.h"

namespace game {

// Plays the interface's sound effects. The scene's audio service implements it and registers
// itself while it lives; with none registered (a scene without one, a test), effects are skipped.
class EffectPlayer {
public:
    virtual ~EffectPlayer() = default;
    virtual void PlayEffect(SoundType type, float volume) = 0;

    static EffectPlayer* Current() { return current_; }
    static void SetCurrent(EffectPlayer* player) { current_ = player; }

private:
    static inline EffectPlayer* current_ = nullptr;
};

} // namespace game
