/*
 * Turns and scales bars towards the main camera, skipping hidden ones and those whose remembered
 * transform count and camera position still match. The pointers passed in must not be null.
 */
#include "game/enemies/OverheadBars.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace game {

namespace {

bool Shows(const engine::GameObject& bar)
{
    if (!bar.activeInHierarchy()) return false;
    const auto* canvas = bar.GetComponent<engine::Canvas>();
    return !canvas || canvas->enabled();
}

} // namespace

void OverheadBars::FaceCamera(std::initializer_list<engine::GameObject*> bars)
{
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const glm::vec3 cameraPos = camera->transform().position();
    for (engine::GameObject* bar : bars) {
        if (!Shows(*bar)) continue;
        auto seen = std::find_if(turned_.begin(), turned_.end(), [&](const Turned& t) { return t.bar.get() == bar; });
        // The starting count is the largest 64-bit value, so a new entry fails the comparison
        // below and gets its first turn.
        if (seen == turned_.end()) seen = turned_.insert(turned_.end(), Turned{bar});
        engine::Transform& place = bar->transform();
        if (seen->change == place.changeCount() && seen->camera == cameraPos) continue;
        // Up to 8 units away the scale stays 1; at 20 units it is 2.5.
        const float scale = std::max(glm::distance(place.position(), cameraPos) * 0.125f, 1.0f);
        place.SetLocalScale(glm::vec3(scale, scale, 0.0f));
        place.LookAt(cameraPos);
        // Read after scaling and turning, so that the bar's own changes are not mistaken for
        // movement on the next call.
        seen->change = place.changeCount();
        seen->camera = cameraPos;
    }
}

} // namespace game
