/*
 * Shows a colour on the object's image and lowers its alpha linearly to 0, one step a frame.
 */
#include "game/player/PainFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace game {

void PainFade::FadeIn(engine::Color color, float fadeLength)
{
    // Ends a fade still running, so that two coroutines do not write the same image.
    StopRoutine("Fade");
    StartRoutine("Fade", Fade(color, fadeLength));
}

engine::Routine PainFade::Fade(engine::Color color, float fadeLength)
{
    auto* image = GetComponent<engine::Image>();
    if (!image) co_return;
    const float startAlpha = color.a;
    for (float elapsed = 0.0f; elapsed < fadeLength; elapsed += engine::Time::deltaTime()) {
        color.a = startAlpha * (1.0f - elapsed / fadeLength);
        image->color = color;
        co_await engine::NextFrame();
    }
    // The last step in the loop leaves some alpha, so it is cleared here.
    color.a = 0.0f;
    image->color = color;
}

} // namespace game
