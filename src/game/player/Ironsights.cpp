/*
 * Switches the player's zoom state from the zoom button, then eases the camera's field of view
 * toward the value that state calls for. Update settles the zoom first, so the view and look
 * sensitivity react in the same frame. The zoom flag lives on the player, where InputControl reads
 * it too to hide the crosshair.
 */
#include "game/player/Ironsights.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/FieldCodec.h"
#include "engine/render/Camera.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/InputControl.h"
#include "game/player/SmoothMouseLook.h"
#include "game/weapons/WeaponBehavior.h"

namespace game {

void Ironsights::Start()
{
    player_ = engine::GameObject::FindObjectOfType<FPSPlayer>();
    input_ = engine::GameObject::FindObjectOfType<InputControl>();
    walker_ = engine::GameObject::FindObjectOfType<FPSRigidBodyWalker>();
    look_ = engine::GameObject::FindObjectOfType<SmoothMouseLook>();
    if (engine::GameObject* main = engine::GameObject::FindWithTag("MainCamera"))
        mainCamera_ = main->GetComponent<engine::Camera>();
    if (zoomMode < hold || zoomMode > both) {
        engine::Log::Error("Ironsights on '{}': field 'zoomMode' is {}, not 0, 1 or 2; using 2", gameObject().name(),
                           zoomMode);
        zoomMode = both;
    }
    if (mainCamera_) newFov = mainCamera_->fieldOfView;
}

WeaponBehavior* Ironsights::HeldWeapon() const
{
    return player_ ? player_->WeaponBehaviorComponent.get() : nullptr;
}

void Ironsights::Update()
{
    const WeaponBehavior* weapon = HeldWeapon();
    UpdateZoom(weapon);
    UpdateFov(weapon);
}

void Ironsights::UpdateZoom(const WeaponBehavior* weapon)
{
    if (!player_ || !input_) return;
    const float now = engine::Time::time();
    // This is the longest press that still leaves the zoom on after release. At 0.4, a tap of 0.2
    // s stays zoomed until the next press, while a hold of 1 s ends on release.
    const float zoomDelay = zoomMode == hold ? 0.0f : (zoomMode == toggle ? 999.0f : 0.4f);
    const bool crawlMoving = walker_ && walker_->prone && walker_->moving;
    const bool hidden = walker_ && walker_->hideWeapon;
    const bool allowed = weapon && weapon->canZoom && !reloading && !crawlMoving && !hidden;
    if (input_->zoomHold && allowed) {
        // The flip happens once per press. Losing permission, as when a reload starts, counts as a
        // release, so a button still held afterwards flips the zoom again.
        if (!zoomHeld_) {
            zoomStart = now;
            player_->zoomed = !player_->zoomed;
        }
        zoomHeld_ = true;
    } else {
        if (zoomHeld_) {
            zoomEnd = now;
            // The clock runs at the time scale, so the delay is scaled to match: at half speed 0.4
            // becomes 0.2 game seconds, still 0.4 real ones.
            if (zoomEnd - zoomStart > zoomDelay * engine::Time::timeScale()) player_->zoomed = false;
        }
        zoomHeld_ = false;
    }
    if (crawlMoving) player_->zoomed = false;
}

void Ironsights::UpdateFov(const WeaponBehavior* weapon)
{
    const bool zoomed = player_ && player_->zoomed;
    if (zoomed && weapon) {
        nextFov = weapon->zoomFOV;
        FovSmoothSpeed = 0.09f;
        if (walker_) walker_->zoomSpeed = true;
        // Computed from the base sensitivity each frame, so the reduction doesn't compound.
        if (look_ && !weapon->zoomIsBlock) look_->sensitivityAmt = look_->sensitivity * zoomSensitivity;
    } else {
        nextFov = defaultFov;
        FovSmoothSpeed = 0.18f;
        if (walker_) walker_->zoomSpeed = false;
        if (look_) look_->sensitivityAmt = look_->sensitivity;
    }
    if (!mainCamera_) return;
    // dampFOV carries the damping velocity from frame to frame and must not be reset in between.
    newFov = engine::Mathf::SmoothDamp(mainCamera_->fieldOfView, nextFov, dampFOV, FovSmoothSpeed,
                                       engine::Time::deltaTime());
    mainCamera_->fieldOfView = newFov;
    // With a difference of 20, a main view of 75 gives the weapon 55. If both were the same
    // camera, the subtraction would narrow the main view again every frame.
    if (weaponCamera && weaponCamera.get() != mainCamera_.get()) weaponCamera->fieldOfView = newFov - weaponCamFovDiff;
}

void Ironsights::Describe(engine::FieldList<Ironsights> fields)
{
    fields.Field("defaultFov", &Ironsights::defaultFov)
        .Field("sprintFov", &Ironsights::sprintFov)
        .Field("weaponCamFovDiff", &Ironsights::weaponCamFovDiff)
        .Field("zoomMode", &Ironsights::zoomMode)
        .Field("zoomSensitivity", &Ironsights::zoomSensitivity)
        .Field("weaponCamera", &Ironsights::weaponCamera);
}

} // namespace game
