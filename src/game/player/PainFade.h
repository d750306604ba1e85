#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"

namespace game {

// The full-screen pain overlay: flashes a colour on its image and fades it out.
class PainFade : public engine::Behaviour {
public:
    // Shows `color` on the overlay's image and fades its alpha to 0 over `fadeLength` seconds.
    void FadeIn(engine::Color color, float fadeLength);

private:
    engine::Routine Fade(engine::Color color, float fadeLength);
};

} // namespace game
