/*
 * Builds rotations from angles and directions, blends between them and reads them back as Euler
 * angles, in degrees on top of glm's radian quaternions. Functions that take an axis or direction
 * normalize it first and return identity when it has no length. eulerAngles undoes Euler and is
 * derived from the same yaw * pitch * roll product, so the two have to change together.
 */
#include "engine/core/Quaternion.h"

#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace engine {

const Quaternion Quaternion::identity{};

namespace {
// fmod keeps the sign of its input, so -90 stays -90 and then becomes 270. The last test is for
// tiny negatives: -1e-6 + 360 rounds to exactly 360 in a float, which lies outside [0, 360).
float WrapDegrees(float degrees)
{
    degrees = std::fmod(degrees, 360.0f);
    if (degrees < 0.0f) degrees += 360.0f;
    return degrees >= 360.0f ? 0.0f : degrees;
}
} // namespace

Quaternion Quaternion::Euler(float x, float y, float z)
{
    const glm::quat yaw = glm::angleAxis(y * Mathf::Deg2Rad, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat pitch = glm::angleAxis(x * Mathf::Deg2Rad, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat roll = glm::angleAxis(z * Mathf::Deg2Rad, glm::vec3(0.0f, 0.0f, 1.0f));
    return yaw * pitch * roll;
}

Quaternion Quaternion::AngleAxis(float degrees, const glm::vec3& axis)
{
    const Vector3 unit = Vector3::Normalize(axis);
    if (unit == Vector3::zero) return identity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, glm::vec3(unit));
}

Quaternion Quaternion::LookRotation(const glm::vec3& forward, const glm::vec3& up)
{
    const Vector3 z = Vector3::Normalize(forward);
    if (z == Vector3::zero) return identity;
    Vector3 x = Vector3::Normalize(glm::cross(up, glm::vec3(z)));
    if (x == Vector3::zero) {
        // Looking straight along `up`: any right-hand side will do, keep it stable.
        x = Vector3::Normalize(glm::cross(glm::vec3(0.0f, 0.0f, 1.0f) == glm::vec3(z) ? glm::vec3(0, 1, 0)
                                                                                      : glm::vec3(0, 0, 1),
                                          glm::vec3(z)));
        // Reached when forward is (0, 0, -1) and up lies on the same axis: the substitute (0, 0,
        // 1) is parallel to it as well.
        if (x == Vector3::zero) x = Vector3::right;
    }
    // z cross x, in this order, gives a right-handed basis; the reverse would mirror it, and
    // quat_cast needs a pure rotation.
    const glm::vec3 y = glm::cross(glm::vec3(z), glm::vec3(x));
    const glm::mat3 basis(glm::vec3(x), y, glm::vec3(z));
    return glm::normalize(glm::quat_cast(basis));
}

Quaternion Quaternion::FromToRotation(const glm::vec3& from, const glm::vec3& to)
{
    const Vector3 a = Vector3::Normalize(from);
    const Vector3 b = Vector3::Normalize(to);
    if (a == Vector3::zero || b == Vector3::zero) return identity;
    return glm::rotation(glm::vec3(a), glm::vec3(b));
}

Quaternion Quaternion::Slerp(const glm::quat& a, const glm::quat& b, float t)
{
    return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

Quaternion Quaternion::Lerp(const glm::quat& a, const glm::quat& b, float t)
{
    t = Mathf::Clamp01(t);
    // b and -b are the same rotation; taking the sign nearer to a makes the blend go the short way
    // round.
    const glm::quat target = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::quat(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t,
                                    a.y + (target.y - a.y) * t, a.z + (target.z - a.z) * t));
}

float Quaternion::Angle(const glm::quat& a, const glm::quat& b)
{
    // Rounding can lift the dot product above 1, where acos gives NaN. Rotations less than about
    // 0.16 degrees apart count as equal, and RotateTowards relies on that exact 0 before it
    // divides.
    const float dot = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta)
{
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a step of 30, t is 1/3; the cap at 1 prevents overshooting.
    return Slerp(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::eulerAngles() const
{
    // The rotation matrix of yaw * pitch * roll; pitch comes from its third column's y.
    const glm::mat3 m = glm::mat3_cast(glm::quat(*this));
    const float sinPitch = Mathf::Clamp(-m[2][1], -1.0f, 1.0f);
    const float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    // Within about 0.26 degrees of straight up or down, both atan2 arguments shrink towards zero
    // and no longer separate yaw from roll.
    if (std::fabs(sinPitch) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole turn into yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees(pitch * Mathf::Rad2Deg), WrapDegrees(yaw * Mathf::Rad2Deg), WrapDegrees(roll * Mathf::Rad2Deg)};
}

} // namespace engine
