/*
 * Fades the object's image with one coroutine that both entry points share, setting its alpha each
 * frame from elapsed real time. A fade towards the colour ends by loading the level.
 */
#include "game/player/LevelLoadFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Image.h"

#include <utility>

namespace game {

void LevelLoadFade::FadeIn(engine::Color color, float fadeLength)
{
    StartRoutine("Fade", Fade(color, fadeLength, false, {}));
}

void LevelLoadFade::FadeAndLoadLevel(engine::Color color, float fadeLength, std::string levelName)
{
    StartRoutine("Fade", Fade(color, fadeLength, true, std::move(levelName)));
}

engine::Routine LevelLoadFade::Fade(engine::Color color, float fadeLength, bool toColor, std::string levelName)
{
    auto* image = GetComponent<engine::Image>();
    const float fullAlpha = color.a;
    for (float elapsed = 0.0f; elapsed < fadeLength; elapsed += engine::Time::unscaledDeltaTime()) {
        // With an alpha of 0.8 and a 2 second fade, 0.5 seconds in gives 0.25 here: alpha 0.2
        // towards the colour, 0.6 away from it.
        const float shown = elapsed / fadeLength;
        color.a = fullAlpha * (toColor ? shown : 1.0f - shown);
        if (image) image->color = color;
        co_await engine::NextFrame();
    }
    // The loop ends before setting the exact final alpha, so it is set here; a zero fadeLength
    // comes straight here.
    color.a = toColor ? fullAlpha : 0.0f;
    if (image) image->color = color;
    if (toColor) engine::SceneManager::LoadScene(levelName);
}

} // namespace game
