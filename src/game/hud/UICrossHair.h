#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

namespace engine {
class Camera;
class Collider;
class Transform;
struct RaycastHit;
} // namespace engine

namespace game {

class FPSPlayer;
class InputControl;
class PlayerWeapons;
class SmoothMouseLook;
class TargetScript;
class WeaponBehavior;

// Aiming help on a touch screen: finds a living enemy under or near the centre of the view,
// turns the view toward it while the player stands still (aim assistance) and holds the trigger
// while one is tracked (auto-shoot). Both are the player's options. Team-mates are never tracked.
class UICrossHair : public engine::Behaviour {
public:
    static constexpr int kEnemyLayer = 13;
    // The sight line: scenery, enemies and the two layers the maps use for solid props.
    static constexpr int kSightMask = (1 << 0) | (1 << kEnemyLayer) | (1 << 15) | (1 << 23);
    static constexpr float kAssistRadius = 2.0f;
    // How much farther than its last hit the sight ray looks first.
    static constexpr float kSightSlack = 2.0f;

    engine::Ref<InputControl> inputControl;
    engine::Ref<SmoothMouseLook> smoothLook;
    engine::Ref<FPSPlayer> player;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<engine::Camera> m_PlayerCamera;
    engine::Ref<engine::Camera> hairCrossCamera;

    int EnemyMask = 1 << kEnemyLayer;
    float AssistedTargetingRadius = kAssistRadius;
    float AssistedTargetingTrackingRadius = kAssistRadius;
    float MoveSpeed = 10.0f;
    float updateTimeSpeed = 0.1f;

    engine::Ref<engine::Transform> m_CurrentTrackedEnemy;
    bool m_Tracking = false;
    bool m_Interacting = false;
    float updateTime = 0.0f;
    engine::Quaternion newRotation;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Follows the archive's aim-assistance option: radius 2 when on, 0 (the sight line only) off.
    void ChangeAimStyle();
    void EnemyCheck();
    void TrackEnemy();

    static void Describe(engine::FieldList<UICrossHair> fields);

private:
    WeaponBehavior* CurrentWeapon() const;
    // A living enemy body part that is not on the player's side.
    bool IsTarget(const engine::GameObject& part);
    // The first hit of the sight ray along the view, as far as `range`.
    bool CastSight(const glm::vec3& origin, const glm::vec3& view, float range, engine::RaycastHit& hit);
    bool subscribed_ = false;
    engine::Ref<TargetScript> playersTarget_;
    // How far the last sight ray went to its hit; below 0 when it hit nothing.
    float lastSightDistance_ = -1.0f;
};

} // namespace game
