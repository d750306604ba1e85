#include "game/enemies/OverheadBars.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace game {

void OverheadBars::FaceCamera(std::initializer_list<engine::GameObject*> bars)
{
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const glm::vec3 cameraPos = camera->transform().position();
    for (engine::GameObject* bar : bars) {
        const float scale = std::max(glm::distance(bar->transform().position(), cameraPos) * 0.125f, 1.0f);
        bar->transform().SetLocalScale(glm::vec3(scale, scale, 0.0f));
        bar->transform().LookAt(cameraPos);
    }
}

} // namespace game
