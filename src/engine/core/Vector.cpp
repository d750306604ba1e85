/*
 * Defines the shared vector and colour constants and the vector maths kept out of the header. The
 * functions hold no state of their own; SmoothDamp carries motion between calls only through the
 * velocity its caller passes back in. Normalising, projecting and spherical blending test for
 * lengths near zero before dividing, and return a fallback instead of NaN.
 */
#include "engine/core/Vector.h"

namespace engine {

const Vector2 Vector2::zero{0.0f, 0.0f};
const Vector2 Vector2::one{1.0f, 1.0f};
const Vector2 Vector2::up{0.0f, 1.0f};
const Vector2 Vector2::down{0.0f, -1.0f};
const Vector2 Vector2::left{-1.0f, 0.0f};
const Vector2 Vector2::right{1.0f, 0.0f};

const Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
const Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
const Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
const Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
const Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
const Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
const Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
const Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

const Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
const Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
const Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
const Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
const Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// Green is 235/255 and blue 4/255, so this does not equal pure (1, 1, 0).
const Color Color::yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
const Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
const Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
const Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
const Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

namespace {
constexpr float kTinyLength = 1e-5f;
}

Vector2 Vector2::normalized() const
{
    const float length = magnitude();
    return length > kTinyLength ? Vector2(glm::vec2(*this) / length) : zero;
}

Vector2 Vector2::ClampMagnitude(const glm::vec2& v, float maxLength)
{
    const float length = glm::length(v);
    // With (3, 4) and a limit of 2, the length 5 gives a scale of 0.4 and the result (1.2, 1.6).
    // The second test matters for a negative limit, where a zero vector would otherwise divide by
    // zero.
    return length > maxLength && length > 0.0f ? Vector2(v * (maxLength / length)) : Vector2(v);
}

Vector2 Vector2::MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistanceDelta)
{
    const glm::vec2 delta = target - current;
    const float distance = glm::length(delta);
    // Returning the target itself makes arrival exact, so callers can compare for equality. The
    // zero test prevents 0/0 when the step is negative.
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDistanceDelta;
}

Vector3 Vector3::Normalize(const glm::vec3& v)
{
    const float length = glm::length(v);
    return length > kTinyLength ? Vector3(v / length) : zero;
}

Vector3 Vector3::MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta)
{
    const glm::vec3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const glm::vec3& v, float maxLength)
{
    const float length = glm::length(v);
    return length > maxLength && length > 0.0f ? Vector3(v * (maxLength / length)) : Vector3(v);
}

Vector3 Vector3::Project(const glm::vec3& v, const glm::vec3& onNormal)
{
    const float lengthSquared = glm::dot(onNormal, onNormal);
    // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) gives
    // 6 / 4 = 1.5 times onNormal, which is (3, 0, 0).
    return lengthSquared < Mathf::Epsilon ? zero : Vector3(onNormal * (glm::dot(v, onNormal) / lengthSquared));
}

Vector3 Vector3::ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal)
{
    // A near-zero normal projects to zero, so v then comes back unchanged.
    return v - glm::vec3(Project(v, planeNormal));
}

Vector3 Vector3::Reflect(const glm::vec3& direction, const glm::vec3& normal)
{
    // The normal must have unit length, as its length enters the result squared. (1, -1, 0)
    // against (0, 1, 0) gives (1, 1, 0).
    return direction - 2.0f * glm::dot(direction, normal) * normal;
}

float Vector3::Angle(const glm::vec3& from, const glm::vec3& to)
{
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1 or -1, where acos returns NaN.
    const float cosine = Mathf::Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis)
{
    const float unsignedAngle = Angle(from, to);
    // From forward to right about up, the cross product is (0, 1, 0), so the sign is positive and
    // the result 90.
    const float sign = Mathf::Sign(glm::dot(axis, glm::cross(from, to)));
    return unsignedAngle * sign;
}

Vector3 Vector3::Slerp(const glm::vec3& a, const glm::vec3& b, float t)
{
    t = Mathf::Clamp01(t);
    const float lengthA = glm::length(a);
    const float lengthB = glm::length(b);
    if (lengthA < kTinyLength || lengthB < kTinyLength) return LerpUnclamped(a, b, t);
    const glm::vec3 unitA = a / lengthA;
    const glm::vec3 unitB = b / lengthB;
    const float cosine = Mathf::Clamp(glm::dot(unitA, unitB), -1.0f, 1.0f);
    const float angle = std::acos(cosine) * t;
    // Removing the part along unitA leaves the direction to turn towards; unitA and ortho then
    // span the plane of the rotation. Length is blended separately: halfway from (2, 0, 0) to (0,
    // 4, 0) is 45 degrees at length 3, about (2.12, 2.12, 0).
    glm::vec3 ortho = unitB - unitA * cosine;
    const float orthoLength = glm::length(ortho);
    const float length = Mathf::LerpUnclamped(lengthA, lengthB, t);
    if (orthoLength < kTinyLength) return Vector3(unitA * length);
    ortho /= orthoLength;
    return Vector3((unitA * std::cos(angle) + ortho * std::sin(angle)) * length);
}

// Steps a critically damped spring towards the target. The caller must keep velocity between
// calls, since it is both read and updated here; a zero deltaTime leaves position and velocity as
// they were.
Vector3 Vector3::SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed)
{
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of exp(-x) that stays between 0 and 1 for long frames. With
    // smoothTime 0.5 and deltaTime 0.1, x is 0.4 and decay about 0.67.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    glm::vec3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float changeLength = glm::length(change);
    // Limiting the distance the spring sees limits its speed: maxSpeed 10 and smoothTime 0.5 allow
    // 5 units. The spring then aims at clampedTarget, not the real target.
    if (changeLength > maxChange) change *= maxChange / changeLength;
    const glm::vec3 clampedTarget = current - change;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 result = clampedTarget + (change + temp) * decay;
    // Never overshoot the original target.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        // Without this reset the next call would start with the old speed and leave the target
        // again.
        velocity = glm::vec3(0.0f);
    }
    return result;
}

} // namespace engine
