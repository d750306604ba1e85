#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

namespace engine {
class Camera;
}

namespace game {

class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class SmoothMouseLook;
class WeaponBehavior;

// The aiming component, on the player's body where the weapon looks for it: it turns the zoom button into the player's zoom
// state, and narrows the view and the look sensitivity while zoomed. It also holds the shared
// reloading flag so aiming and the HUD see it.
class Ironsights : public engine::Behaviour {
public:
    enum zoomType { hold = 0, toggle = 1, both = 2 };

    float defaultFov = 75.0f;
    float sprintFov = 85.0f;
    float weaponCamFovDiff = 20.0f;
    float nextFov = 75.0f;
    float newFov = 75.0f;
    float FovSmoothSpeed = 0.15f;
    float dampFOV = 0.0f;
    int zoomMode = both;
    float zoomSensitivity = 0.5f;
    bool reloading = false;
    // How far the weapon is lowered for climbing.
    float climbMove = 0.0f;
    float switchMove = 0.0f;
    float side = 0.0f;
    float weapAngleBobAmt = 0.0f;
    float zoomStart = 0.0f;
    float zoomEnd = 0.0f;
    // The camera that draws the weapon; its view is narrower than the main camera's.
    engine::Ref<engine::Camera> weaponCamera;

    void Start() override;
    void Update() override;

    // The weapon the inventory has selected, if it is in the scene.
    WeaponBehavior* HeldWeapon() const;

    static void Describe(engine::FieldList<Ironsights> fields);

private:
    void UpdateZoom(const WeaponBehavior* weapon);
    void UpdateFov(const WeaponBehavior* weapon);

    engine::Ref<FPSPlayer> player_;
    engine::Ref<InputControl> input_;
    engine::Ref<FPSRigidBodyWalker> walker_;
    engine::Ref<SmoothMouseLook> look_;
    engine::Ref<engine::Camera> mainCamera_;
    bool zoomHeld_ = false;
    bool zoomSoundPlayed_ = false;
};

} // namespace game
