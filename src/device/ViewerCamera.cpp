/*
 * Supplies a free-flying camera when the render registry lists none. AddIfSceneHasNoCamera
 * measures the registered mesh renderers, creates the object and places it to face their middle;
 * Update then turns and moves it from touch, joystick and button input. yaw_ and pitch_ are the
 * source of the rotation, which Update rebuilds from them each time.
 */
#include "device/ViewerCamera.h"

#include "device/TouchControls.h"
#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace device {

namespace {

// Holding both buttons cancels out to 0.
float ButtonAxis(const char* negative, const char* positive)
{
    return (engine::TouchInput::GetButton(positive) ? 1.0f : 0.0f) - (engine::TouchInput::GetButton(negative) ? 1.0f : 0.0f);
}

} // namespace

engine::GameObject* ViewerCamera::AddIfSceneHasNoCamera()
{
    if (!engine::RenderRegistry::Get().cameras().empty()) return nullptr;
    // Frame everything drawn: back from its middle, up and looking down at a slant.
    glm::vec3 low(-10.0f), high(10.0f);
    // The first renderer replaces the default box instead of joining it, so the 20-unit cube
    // around the origin counts only when nothing is drawn.
    bool first = true;
    for (const engine::MeshRenderer* renderer : engine::RenderRegistry::Get().meshRenderers()) {
        const engine::Bounds bounds = renderer->bounds();
        low = first ? glm::vec3(bounds.min()) : glm::min(low, glm::vec3(bounds.min()));
        high = first ? glm::vec3(bounds.max()) : glm::max(high, glm::vec3(bounds.max()));
        first = false;
    }
    const glm::vec3 centre = (low + high) * 0.5f;
    // The distance is 0.45 of the box's diagonal within limits: the default cube's diagonal of
    // about 34.6 gives about 15.6.
    const float reach = std::clamp(glm::length(high - low) * 0.45f, 5.0f, 120.0f);

    engine::GameObject* viewer = engine::GameObject::Create("Viewer Camera");
    viewer->SetTag("MainCamera");
    auto* camera = viewer->AddComponent<engine::Camera>();
    camera->farClipPlane = std::max(1000.0f, reach * 8.0f);
    auto* fly = viewer->AddComponent<ViewerCamera>();
    // Stored in the component too, or the first Update would level the view.
    fly->pitch_ = 30.0f;
    viewer->transform().SetEulerAngles({fly->pitch_, fly->yaw_, 0.0f});
    // Reads forward() after the rotation is set; stepping back along it leaves the centre straight
    // ahead.
    viewer->transform().SetPosition(centre - glm::vec3(viewer->transform().forward()) * reach);
    return viewer;
}

void ViewerCamera::Update()
{
    const glm::vec2 look = engine::TouchInput::GetPadDelta(TouchControls::kRotatePad);
    yaw_ += look.x * kTurnPerPadUnit;
    // An upward swipe lowers the pitch, as positive pitch looks down. Stopping at 89 degrees keeps
    // the view from tipping over the vertical.
    pitch_ = engine::Mathf::Clamp(pitch_ - look.y * kTurnPerPadUnit, -89.0f, 89.0f);
    transform().SetEulerAngles({pitch_, yaw_, 0.0f});

    glm::vec2 move = engine::TouchInput::GetJoystick(TouchControls::kMoveJoystick);
    move += glm::vec2(ButtonAxis("Left", "Right"), ButtonAxis("Back", "Forward"));
    // Joystick and buttons add up, so the sum is cut to length 1: right and forward together give
    // about 0.71 each, not a faster diagonal. Shorter moves keep their lower speed.
    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    const glm::vec3 step = glm::vec3(transform().right()) * move.x + glm::vec3(transform().forward()) * move.y;
    // Unscaled time keeps the flight speed independent of the game's time scale.
    transform().SetPosition(glm::vec3(transform().position()) + step * (kSpeed * engine::Time::unscaledDeltaTime()));
}

} // namespace device
