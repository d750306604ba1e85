#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"

#include <string>

namespace game {

// The full-screen fade over a level: in from a colour when the level starts, out to a colour
// before the level is loaded again. Fades run on real time so that a slowed game does not
// stretch them.
class LevelLoadFade : public engine::Behaviour {
public:
    // Shows `color` on the fade's image and clears it over `fadeLength` seconds.
    void FadeIn(engine::Color color, float fadeLength);
    // Covers the screen with `color` over `fadeLength` seconds, then loads `levelName`.
    void FadeAndLoadLevel(engine::Color color, float fadeLength, std::string levelName);

private:
    engine::Routine Fade(engine::Color color, float fadeLength, bool toColor, std::string levelName);
};

} // namespace game
