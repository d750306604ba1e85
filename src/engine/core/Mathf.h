/*
 * Gives scalar maths for clamping, interpolation, wrapping, angles and smoothed movement. Most
 * helpers build on a few others: Repeat wraps a value, DeltaAngle uses it to find the short way
 * round, and the angle versions turn their target into current plus that difference before using
 * the plain form. Nothing is stored here; SmoothDamp keeps its state in the caller's velocity.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Scalar helpers with the game's conventions: angles in degrees, clamped interpolation.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = std::numeric_limits<float>::epsilon();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // NaN fails both comparisons and comes back unchanged.
    static float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
    static int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
    static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Also works for falling ranges: from 10 to 0, the value 2.5 gives 0.75. Equal ends give 0
    // instead of dividing by zero.
    static float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }
    // Zero counts as positive.
    static float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
    static bool Approximately(float a, float b)
    {
        // The tolerance grows with the larger magnitude, about 0.001 near 1000, and has a fixed
        // floor so that values near zero can still match.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }

    // The value wrapped into [0, length).
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    // Goes up and down between 0 and length.
    static float PingPong(float t, float length)
    {
        t = Repeat(t, length * 2.0f);
        // With length 3, t = 4 stays 4 in the period of 6 and gives 3 - |4 - 3| = 2, already on
        // the way down.
        return length - std::fabs(t - length);
    }
    // The shortest signed difference between two angles, in (-180, 180].
    static float DeltaAngle(float current, float target)
    {
        // From 350 to 10 the raw -340 wraps to 20; from 10 to 350 it is 340, which becomes -20
        // below.
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowards(float current, float target, float maxDelta)
    {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta)
    {
        const float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        // The result is not wrapped: from 350 towards 10 with a step of 15 it is 365.
        return MoveTowards(current, current + delta, maxDelta);
    }
    static float SmoothStep(float from, float to, float t)
    {
        t = Clamp01(t);
        // Eases in and out: t = 0.25 becomes 0.15625.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // A critically damped spring towards target; `velocity` carries state between calls.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Infinity);
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                                 float maxSpeed = Infinity)
    {
        return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime, maxSpeed);
    }
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    static int RoundToInt(float value) { return static_cast<int>(std::lround(value)); }
    static int FloorToInt(float value) { return static_cast<int>(std::floor(value)); }
    static int CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }
};

inline float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                               float maxSpeed)
{
    // The lower bound keeps the division below away from zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A polynomial approximation of exp(-x), the decay of the spring over this step.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance to the target is what caps the speed; with the default infinite
    // maxSpeed it changes nothing.
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float clampedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = clampedTarget + (change + temp) * decay;
    // Never overshoot the original target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = deltaTime > 0.0f ? (result - target) / deltaTime : 0.0f;
    }
    return result;
}

} // namespace engine
