/*
 * Turns a camera's settings and transform into matrices, and converts points between world,
 * viewport and screen. Conversions pass through viewport space: the screen variants only add or
 * remove pixelRect and leave the rest to the viewport ones. Matrices are computed afresh at each
 * call, so changes to fields or transform show at once. Enabled cameras are listed in
 * RenderRegistry, which main() and allCameras() search. Settings are checked once, in Awake;
 * values assigned later are used as they are.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"

#include <array>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// The names follow the order of the enumerators in CameraClearFlags; keep both lists in step.
template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::array names{"Skybox", "SolidColor", "Depth", "Nothing"};
};

// Null when no registered camera carries the tag, so callers must check.
Camera* Camera::main()
{
    for (Camera* camera : RenderRegistry::Get().cameras())
        if (camera->CompareTag("MainCamera")) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras()
{
    // Sorting a copy leaves the registry in enabling order, which main() depends on.
    std::vector<Camera*> cameras = RenderRegistry::Get().cameras();
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

Vector4 Camera::pixelRect() const
{
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    // The one-pixel minimum keeps aspect() and ScreenToViewportPoint from dividing by zero. On a
    // 1920x1080 screen, a rect of (0.5, 0, 0.5, 1) gives (960, 0, 960, 1080).
    return Vector4(rect.x * width, rect.y * height, std::max(rect.z * width, 1.0f), std::max(rect.w * height, 1.0f));
}

int Camera::pixelWidth() const { return Mathf::RoundToInt(pixelRect().z); }
int Camera::pixelHeight() const { return Mathf::RoundToInt(pixelRect().w); }

float Camera::aspect() const
{
    const Vector4 pixels = pixelRect();
    return pixels.z / pixels.w;
}

glm::mat4 Camera::cameraToWorldMatrix() const
{
    // Built from rotation and position alone. Leaving the scale out keeps this the exact
    // counterpart of worldToCameraMatrix, which assumes a rigid motion.
    glm::mat4 matrix = glm::mat4_cast(glm::quat(transform().rotation()));
    matrix[3] = glm::vec4(transform().position(), 1.0f);
    return matrix;
}

glm::mat4 Camera::worldToCameraMatrix() const
{
    // A rigid motion inverts as the transposed rotation and the turned-back translation.
    const glm::mat3 turn = glm::transpose(glm::mat3_cast(glm::quat(transform().rotation())));
    glm::mat4 matrix(turn);
    matrix[3] = glm::vec4(-(turn * glm::vec3(transform().position())), 1.0f);
    return matrix;
}

glm::mat4 Camera::projectionMatrix() const
{
    if (orthographic) {
        // orthographicSize is half the height, so size 5 at an aspect of 2 shows 20 by 10 units.
        const float halfWidth = orthographicSize * aspect();
        return glm::orthoLH_NO(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const glm::vec3& position) const
{
    const glm::vec4 local = worldToCameraMatrix() * glm::vec4(position, 1.0f);
    const glm::vec4 clip = projectionMatrix() * local;
    // A point in the eye's plane has no projection; nudge it so the result stays finite.
    const float w = std::fabs(clip.w) < 1e-7f ? std::copysign(1e-7f, clip.w) : clip.w;
    // z is the camera-space distance rather than the clip depth, which lets ViewportToWorldPoint
    // undo the conversion. With a 90 degree view and aspect 1, camera-space (2, 0, 4) has w = 4
    // and gives x = 2 / 4 * 0.5 + 0.5 = 0.75. Behind a perspective camera w is negative and x and
    // y come out mirrored, so check z before using them.
    return Vector3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, local.z);
}

Vector3 Camera::ViewportToScreenPoint(const glm::vec3& position) const
{
    const Vector4 pixels = pixelRect();
    return Vector3(pixels.x + position.x * pixels.z, pixels.y + position.y * pixels.w, position.z);
}

Vector3 Camera::ScreenToViewportPoint(const glm::vec3& position) const
{
    const Vector4 pixels = pixelRect();
    return Vector3((position.x - pixels.x) / pixels.z, (position.y - pixels.y) / pixels.w, position.z);
}

Vector3 Camera::WorldToScreenPoint(const glm::vec3& position) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(const glm::vec3& position) const
{
    // Back from 0..1 to -1..1: x = 0.75 becomes 0.5.
    const float x = position.x * 2.0f - 1.0f;
    const float y = position.y * 2.0f - 1.0f;
    glm::vec3 local;
    if (orthographic) {
        local = glm::vec3(x * orthographicSize * aspect(), y * orthographicSize, position.z);
    } else {
        // The visible half height grows with distance: at 90 degrees and z = 4 it is 4, so x = 0.5
        // at aspect 1 returns to 2. At z = 0 every viewport point collapses onto the eye.
        const float halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * position.z;
        local = glm::vec3(x * halfHeight * aspect(), y * halfHeight, position.z);
    }
    return Vector3(cameraToWorldMatrix() * glm::vec4(local, 1.0f));
}

Vector3 Camera::ScreenToWorldPoint(const glm::vec3& position) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(const glm::vec3& position) const
{
    const Vector3 start = ViewportToWorldPoint(glm::vec3(position.x, position.y, nearClipPlane));
    if (orthographic) return Ray(start, transform().forward());
    // The direction is the offset from the eye to the near plane, so a nearClipPlane of 0 would
    // leave none.
    return Ray(start, start - transform().position());
}

Ray Camera::ScreenPointToRay(const glm::vec3& position) const
{
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

// Each test is written as a negated "is valid", because comparisons with NaN are false and a plain
// "is below" test would let NaN through.
void Camera::ClampSettings()
{
    const std::string& object = gameObject().name();
    if (!(fieldOfView >= 1.0f && fieldOfView <= 179.0f)) {
        // NaN has no nearest bound, so it becomes 60; other values go to the closer limit, such as
        // 200 to 179.
        const float clamped = Mathf::Clamp(std::isnan(fieldOfView) ? 60.0f : fieldOfView, 1.0f, 179.0f);
        Log::Error("Camera of '{}': fieldOfView {} is outside 1-179 degrees; using {}", object, fieldOfView, clamped);
        fieldOfView = clamped;
    }
    if (!(nearClipPlane > 0.0f)) {
        Log::Error("Camera of '{}': nearClipPlane {} must be above 0; using 0.01", object, nearClipPlane);
        nearClipPlane = 0.01f;
    }
    // Must follow the near plane's correction, since it compares with the final value: near -1 and
    // far 0 end as 0.01 and 1.01.
    if (!(farClipPlane > nearClipPlane)) {
        const float clamped = nearClipPlane + 1.0f;
        Log::Error("Camera of '{}': farClipPlane {} must be beyond nearClipPlane {}; using {}", object, farClipPlane,
                   nearClipPlane, clamped);
        farClipPlane = clamped;
    }
    if (!(orthographicSize > 0.0f)) {
        Log::Error("Camera of '{}': orthographicSize {} must be above 0; using 5", object, orthographicSize);
        orthographicSize = 5.0f;
    }
}

void Camera::Awake() { ClampSettings(); }
void Camera::OnEnable() { RenderRegistry::Get().Add(*this); }
void Camera::OnDisable() { RenderRegistry::Get().Remove(*this); }

// These strings are the keys content uses, so renaming one means changing the content too.
void Camera::Describe(FieldList<Camera> fields)
{
    fields.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("rect", &Camera::rect)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("redrawInterval", &Camera::redrawInterval);
}

} // namespace engine
