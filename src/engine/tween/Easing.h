#pragma once

namespace engine {

// How a tween's progress is shaped over its duration. "In" starts slowly, "Out" settles slowly,
// "InOut" does both; Back overshoots a little and Bounce lands like a dropped ball.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    OutBounce,
};

class Easing {
public:
    // Maps linear progress t (clamped to 0..1) onto shaped progress. Every ease gives exactly 0 at
    // t = 0 and exactly 1 at t = 1, so a tween always lands on its end value; Back may leave 0..1
    // in between.
    static float Evaluate(Ease ease, float t);
};

} // namespace engine
