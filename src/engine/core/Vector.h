#pragma once

#include "engine/core/Mathf.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// GLM vectors with the helpers game rules use. Arithmetic comes from GLM; results convert back.
struct Vector2 : glm::vec2 {
    using glm::vec2::vec2;
    Vector2(const glm::vec2& v) : glm::vec2(v) {}

    float magnitude() const { return glm::length(glm::vec2(*this)); }
    float sqrMagnitude() const { return glm::dot(glm::vec2(*this), glm::vec2(*this)); }
    Vector2 normalized() const;

    static float Distance(const glm::vec2& a, const glm::vec2& b) { return glm::distance(a, b); }
    static float Dot(const glm::vec2& a, const glm::vec2& b) { return glm::dot(a, b); }
    static Vector2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static Vector2 ClampMagnitude(const glm::vec2& v, float maxLength);
    static Vector2 MoveTowards(const glm::vec2& current, const glm::vec2& target, float maxDistanceDelta);

    static const Vector2 zero, one, up, down, left, right;
};

// Y up, Z forward, X right: a left-handed frame.
struct Vector3 : glm::vec3 {
    using glm::vec3::vec3;
    Vector3(const glm::vec3& v) : glm::vec3(v) {}

    float magnitude() const { return glm::length(glm::vec3(*this)); }
    float sqrMagnitude() const { return glm::dot(glm::vec3(*this), glm::vec3(*this)); }
    // The unit vector, or zero for a vector too short to have a direction.
    Vector3 normalized() const { return Normalize(*this); }

    static Vector3 Normalize(const glm::vec3& v);
    static float Distance(const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b); }
    static float Dot(const glm::vec3& a, const glm::vec3& b) { return glm::dot(a, b); }
    static Vector3 Cross(const glm::vec3& a, const glm::vec3& b) { return glm::cross(a, b); }
    static Vector3 Scale(const glm::vec3& a, const glm::vec3& b) { return a * b; }
    static Vector3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static Vector3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
    static Vector3 Slerp(const glm::vec3& a, const glm::vec3& b, float t);
    static Vector3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);
    static Vector3 ClampMagnitude(const glm::vec3& v, float maxLength);
    static Vector3 Project(const glm::vec3& v, const glm::vec3& onNormal);
    static Vector3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal);
    static Vector3 Reflect(const glm::vec3& direction, const glm::vec3& normal);
    // The unsigned angle in degrees between two directions (0 when either is zero).
    static float Angle(const glm::vec3& from, const glm::vec3& to);
    // The angle from `from` to `to` about `axis`, positive clockwise when looking along the axis.
    static float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
    static Vector3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                              float smoothTime, float deltaTime, float maxSpeed = Mathf::Infinity);
    static Vector3 Min(const glm::vec3& a, const glm::vec3& b) { return glm::min(a, b); }
    static Vector3 Max(const glm::vec3& a, const glm::vec3& b) { return glm::max(a, b); }

    static const Vector3 zero, one, up, down, left, right, forward, back;
};

struct Vector4 : glm::vec4 {
    using glm::vec4::vec4;
    Vector4(const glm::vec4& v) : glm::vec4(v) {}
};

// Colours as linear RGBA components from 0 to 1.
struct Color : glm::vec4 {
    using glm::vec4::vec4;
    Color() : glm::vec4(0.0f, 0.0f, 0.0f, 0.0f) {}
    Color(const glm::vec4& v) : glm::vec4(v) {}
    Color(float redPart, float greenPart, float bluePart, float alphaPart = 1.0f)
        : glm::vec4(redPart, greenPart, bluePart, alphaPart)
    {
    }

    static Color Lerp(const Color& a, const Color& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

    static const Color white, black, red, green, blue, yellow, cyan, magenta, gray, clear;
};

} // namespace engine
