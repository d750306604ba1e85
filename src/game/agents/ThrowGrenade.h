#pragma once

#include "game/agents/CustomAIBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/data/Prefab.h"

namespace game {

// Takes a grenade in hand and throws it at a point after a short swing.
class ThrowGrenade : public CustomAIBehaviour {
public:
    ThrowGrenade(engine::Prefab grenade, const glm::vec3& targetPos, engine::Transform* spawn);
    void Initiate(BaseScript& brain) override;
    void EachFrame() override;
    void OnEndBehaviour() override;

private:
    void Release(bool thrown);
    engine::Prefab grenadeTemplate_;
    glm::vec3 targetPos_;
    engine::Ref<engine::Transform> spawn_;
    engine::Ref<engine::GameObject> grenade_;
    float releaseTime_ = 0.0f;
};

} // namespace game
