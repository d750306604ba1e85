#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

// The arithmetic a value tween needs, for every kind of value it can animate. Interpolation is
// unclamped so that overshooting eases overshoot, yet lands exactly on either end at 0 and 1.
// Rotations compose instead of adding: a relative rotation turns on from the start.
class TweenMath {
public:
    template <class T>
    static T Interpolate(const T& from, const T& to, float t)
    {
        if (t == 0.0f) return from;
        if (t == 1.0f) return to;
        return Blend(from, to, t);
    }

    static float Add(float a, float b) { return a + b; }
    static Vector2 Add(const Vector2& a, const Vector2& b) { return glm::vec2(a) + glm::vec2(b); }
    static Vector3 Add(const Vector3& a, const Vector3& b) { return glm::vec3(a) + glm::vec3(b); }
    static Color Add(const Color& a, const Color& b) { return glm::vec4(a) + glm::vec4(b); }
    static Quaternion Add(const Quaternion& a, const Quaternion& b) { return glm::normalize(glm::quat(a) * glm::quat(b)); }

    // What takes `from` to `to`, and `value` moved on by that change `times` times: the steps of
    // an incremental loop.
    static float Change(float from, float to) { return to - from; }
    static Vector2 Change(const Vector2& from, const Vector2& to) { return glm::vec2(to) - glm::vec2(from); }
    static Vector3 Change(const Vector3& from, const Vector3& to) { return glm::vec3(to) - glm::vec3(from); }
    static Color Change(const Color& from, const Color& to) { return glm::vec4(to) - glm::vec4(from); }
    static Quaternion Change(const Quaternion& from, const Quaternion& to)
    {
        return glm::normalize(glm::inverse(glm::quat(from)) * glm::quat(to));
    }
    static float Offset(float value, float change, int times) { return value + change * static_cast<float>(times); }
    static Vector2 Offset(const Vector2& value, const Vector2& change, int times)
    {
        return glm::vec2(value) + glm::vec2(change) * static_cast<float>(times);
    }
    static Vector3 Offset(const Vector3& value, const Vector3& change, int times)
    {
        return glm::vec3(value) + glm::vec3(change) * static_cast<float>(times);
    }
    static Color Offset(const Color& value, const Color& change, int times)
    {
        return glm::vec4(value) + glm::vec4(change) * static_cast<float>(times);
    }
    static Quaternion Offset(const Quaternion& value, const Quaternion& change, int times)
    {
        // The change turned `times` over, by scaling its angle rather than multiplying it out.
        const glm::quat q = glm::quat(change).w < 0.0f ? -glm::quat(change) : glm::quat(change);
        const float angle = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f));
        const glm::vec3 axis(q.x, q.y, q.z);
        if (angle < 1e-6f || glm::dot(axis, axis) < 1e-12f) return value;
        const glm::quat turned = glm::angleAxis(angle * static_cast<float>(times), glm::normalize(axis));
        return glm::normalize(glm::quat(value) * turned);
    }

    // How far apart two values are, for tweens that run at a speed instead of for a duration.
    // Rotations measure in degrees.
    static double Distance(float a, float b) { return std::fabs(b - a); }
    static double Distance(const Vector2& a, const Vector2& b) { return glm::distance(glm::vec2(a), glm::vec2(b)); }
    static double Distance(const Vector3& a, const Vector3& b) { return glm::distance(glm::vec3(a), glm::vec3(b)); }
    static double Distance(const Color& a, const Color& b) { return glm::distance(glm::vec4(a), glm::vec4(b)); }
    static double Distance(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }

private:
    static float Blend(float a, float b, float t) { return a + (b - a) * t; }
    static Vector2 Blend(const Vector2& a, const Vector2& b, float t) { return glm::mix(glm::vec2(a), glm::vec2(b), t); }
    static Vector3 Blend(const Vector3& a, const Vector3& b, float t) { return glm::mix(glm::vec3(a), glm::vec3(b), t); }
    static Color Blend(const Color& a, const Color& b, float t) { return glm::mix(glm::vec4(a), glm::vec4(b), t); }
    // Along the shorter arc; glm's slerp extrapolates for t outside 0..1.
    static Quaternion Blend(const Quaternion& a, const Quaternion& b, float t)
    {
        return glm::normalize(glm::slerp(glm::quat(a), glm::quat(b), t));
    }
};

} // namespace engine
