#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/render/Ray.h"

#include <glm/mat4x4.hpp>

#include <vector>

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view into the scene. Camera space is left-handed like the world: the camera looks along its
// +Z, +X is right and +Y up. Viewport points run from (0, 0) at the bottom left of the camera's
// rect to (1, 1) at its top right; screen points are pixels from the bottom left of the screen.
// The z of a viewport or screen point is the distance in front of the camera (negative behind).
// The transform's scale plays no part.
class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f; // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f; // cameras draw in increasing depth
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view's height in world units
    Vector4 rect{0.0f, 0.0f, 1.0f, 1.0f}; // viewport on the screen: x, y, width, height from 0 to 1
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    int cullingMask = -1; // one bit per layer
    // Seconds between redraws of the camera's picture; 0 draws it every frame. In between, the
    // last picture is shown again, slid along with an orthographic camera that only moved (a map
    // that follows the player). Only cameras that clear their colour keep a picture.
    float redrawInterval = 0.0f;

    // The first enabled camera tagged "MainCamera", in the order cameras were enabled.
    static Camera* main();
    // Every enabled camera, in increasing depth (cameras of equal depth in the order they were enabled).
    static std::vector<Camera*> allCameras();

    // The camera's rect in pixels (x, y, width, height), at least one pixel wide and high.
    Vector4 pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 cameraToWorldMatrix() const;
    // Maps camera space to clip space, depth from -1 at the near plane to 1 at the far plane.
    glm::mat4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(const glm::vec3& position) const;
    Vector3 WorldToScreenPoint(const glm::vec3& position) const;
    Vector3 ViewportToWorldPoint(const glm::vec3& position) const;
    Vector3 ScreenToWorldPoint(const glm::vec3& position) const;
    Vector3 ScreenToViewportPoint(const glm::vec3& position) const;
    Vector3 ViewportToScreenPoint(const glm::vec3& position) const;
    // From the near plane through the point (z is ignored): away from the eye for a perspective
    // camera, along the camera's forward for an orthographic one.
    Ray ViewportPointToRay(const glm::vec3& position) const;
    Ray ScreenPointToRay(const glm::vec3& position) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldList<Camera> fields);

private:
    // Content may hold any numbers; the projection needs sane ones.
    void ClampSettings();
};

} // namespace engine
