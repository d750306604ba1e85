/*
 * Shapes tween progress with one closed formula per ease. Evaluate settles both ends first, so the
 * formulas see only values strictly between 0 and 1.
 */
#include "engine/tween/Easing.h"

#include "engine/core/Mathf.h"

#include <cmath>

namespace engine {

namespace {
// The customary overshoot of the Back eases: about ten percent.
constexpr float kBackOvershoot = 1.70158f;

float OutBounce(float t)
{
    constexpr float strength = 7.5625f;
    constexpr float span = 2.75f;
    if (t < 1.0f / span) return strength * t * t;
    if (t < 2.0f / span) {
        t -= 1.5f / span;
        return strength * t * t + 0.75f;
    }
    if (t < 2.5f / span) {
        t -= 2.25f / span;
        return strength * t * t + 0.9375f;
    }
    t -= 2.625f / span;
    return strength * t * t + 0.984375f;
}
} // namespace

float Easing::Evaluate(Ease ease, float t)
{
    // Written as a negation so that NaN also gives 0.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float halfPi = Mathf::PI * 0.5f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        const float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.0f * t * t * t;
        const float u = 1.0f - t;
        return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InSine: return 1.0f - std::cos(t * halfPi);
    case Ease::OutSine: return std::sin(t * halfPi);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(t * Mathf::PI));
    // Dips below zero first: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
    case Ease::InBack: return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot);
    }
    case Ease::OutBounce: return OutBounce(t);
    }
    return t;
}

} // namespace engine
