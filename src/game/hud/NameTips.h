#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

#include <string>

namespace engine {
class Camera;
class Text;
class Transform;
} // namespace engine

namespace game {

class FPSPlayer;

// The health of the zombie under the crosshair, as "HP: 57%".
class NameTips : public engine::Behaviour {
public:
    static constexpr int kEnemyLayer = 13;
    // How often, in unscaled seconds, the sight cast looks for the zombie under the crosshair: a
    // label that follows the aim a few frames late reads the same, and the cast is one of the
    // dearest queries of the frame. The health shown is read every frame.
    static constexpr float kSightInterval = 0.1f;

    engine::Ref<FPSPlayer> Player;
    engine::Ref<engine::Text> nameLable;
    int enemyMask = 1 << kEnemyLayer;
    // Layers that never hide an enemy from view (the ignore-raycast layer, the player's own body).
    int IgnoreMask = (1 << 2) | (1 << 8) | (1 << 11);
    float AssistedTargetingRadius = 1.0f;
    engine::Ref<engine::Camera> m_PlayerCamera;
    bool m_Interacting = false;
    // The enemy part under the crosshair; none while no zombie with hit points is near the view.
    engine::Ref<engine::Transform> m_CurrentTrackedEnemy;

    void Start() override;
    void Update() override;

    // The label's text for a health percentage: whole percent, nothing for 0.
    static std::string HpText(float percent);

    static void Describe(engine::FieldList<NameTips> fields);

private:
    void FindTrackedEnemy();
    void ShowLabel();

    float nextSight_ = 0.0f;
};

} // namespace game
