#pragma once

#include "engine/core/Vector.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

// Rotations. Euler angles are degrees applied about Z, then X, then Y (roll, pitch, yaw), so a
// positive yaw turns forward (+Z) towards right (+X) and a positive pitch looks down.
struct Quaternion : glm::quat {
    using glm::quat::quat;
    Quaternion() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f) {}
    Quaternion(const glm::quat& q) : glm::quat(q) {}

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const glm::vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    static Quaternion AngleAxis(float degrees, const glm::vec3& axis);
    // Forward along `forward`, up as close to `up` as that allows; identity for a zero direction.
    static Quaternion LookRotation(const glm::vec3& forward, const glm::vec3& up = Vector3::up);
    static Quaternion FromToRotation(const glm::vec3& from, const glm::vec3& to);
    static Quaternion Inverse(const glm::quat& q) { return glm::inverse(q); }
    static Quaternion Slerp(const glm::quat& a, const glm::quat& b, float t);
    static Quaternion Lerp(const glm::quat& a, const glm::quat& b, float t);
    static Quaternion RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta);
    // The angle in degrees between two rotations.
    static float Angle(const glm::quat& a, const glm::quat& b);
    static float Dot(const glm::quat& a, const glm::quat& b) { return glm::dot(a, b); }

    // Euler angles of this rotation in the convention above, each in [0, 360).
    Vector3 eulerAngles() const;

    static const Quaternion identity;
};

} // namespace engine
