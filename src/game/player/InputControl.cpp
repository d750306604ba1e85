/*
 * Turns the touch stick, look pad and buttons into the axes and flags that other components read.
 * OnEnable has to run first, because it fills the button pointers that Update follows without a
 * null test. Each Update then works in order: axes, button flags, the run timer, and last the
 * crosshair, which depends on values set earlier in the same frame. A missing or restarting player
 * stops the frame before any of that.
 */
#include "game/player/InputControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"
#include "engine/input/TouchInput.h"
#include "game/events/EventDispatcher.h"
#include "game/events/EventStringEnum.h"
#include "engine/ui/RectTransform.h"
#include "game/player/FPSPlayer.h"
#include "game/player/Ironsights.h"
#include "game/weapons/WeaponBehavior.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Opposite buttons held together cancel to 0, the same as neither held; with just the positive one
// held the result is 1.
float ButtonAxis(const engine::TouchInput::ButtonState& negative, const engine::TouchInput::ButtonState& positive)
{
    const bool low = negative.held;
    const bool high = positive.held;
    if (low == high) return 0.0f;
    return high ? 1.0f : -1.0f;
}

} // namespace

engine::Vector2 InputControl::ApplyDeadzone(const engine::Vector2& axis, float deadzone)
{
    // The length left after the dead zone is stretched back over the full range, so output rises
    // from 0 at the edge without a jump. With a dead zone of 0.2, an axis of (0.6, 0) is scaled by
    // 0.4 / (0.8 * 0.6) and becomes (0.5, 0), while length 1 stays 1. The test for zero length
    // prevents a division by zero when the dead zone itself is 0.
    const float length = glm::length(glm::vec2(axis));
    if (length < deadzone || length <= 0.0f) return engine::Vector2::zero;
    return engine::Vector2(glm::vec2(axis) * ((length - deadzone) / ((1.0f - deadzone) * length)));
}

void InputControl::OnEnable()
{
    // A dead zone of 1 would make the divisor in ApplyDeadzone zero. NaN needs its own test
    // because it fails both range comparisons.
    if (!std::isfinite(deadzone) || deadzone < 0.0f || deadzone >= 1.0f) {
        engine::Log::Error("InputControl on '{}': field 'deadzone' is {}, outside 0..1; using 0.2", gameObject().name(),
                           deadzone);
        deadzone = 0.2f;
    }
    // The stick is read raw; this component applies its own dead zone.
    engine::TouchInput::SetDeadZone(kMoveJoystick, 0.0f);
    const auto watch = [](const char* name) { return &engine::TouchInput::WatchButton(name); };
    buttons_ = {.fire = watch(kFireButton),
                .fireLeft = watch(kFireLeftButton),
                .zoom = watch(kZoomButton),
                .crouch = watch(kCrouchButton),
                .reload = watch(kReloadButton),
                .jump = watch(kJumpButton),
                .bulletTime = watch(kBulletTimeButton),
                .left = watch(kLeftButton),
                .right = watch(kRightButton),
                .forward = watch(kForwardButton),
                .back = watch(kBackButton)};
    // The listener is registered with this object's address, so OnDisable has to remove it with
    // the same event and method.
    EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
        EventStringEnum::OnSensitivityValueChanged, this, &InputControl::OnSensitivityValueChanged);
    subscribed_ = true;
}

void InputControl::OnDisable()
{
    if (!subscribed_) return;
    EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(
        EventStringEnum::OnSensitivityValueChanged, this, &InputControl::OnSensitivityValueChanged);
    subscribed_ = false;
}

void InputControl::OnSensitivityValueChanged(float value)
{
    // A NaN or infinite sensitivity would spread through lookFactor into lookX and lookY, so the
    // last good value stays.
    if (!std::isfinite(value)) {
        engine::Log::Error("InputControl on '{}': sensitivity {} is not a number; keeping {}", gameObject().name(),
                           value, MouseLookSensitivity);
        return;
    }
    MouseLookSensitivity = value;
}

void InputControl::Update()
{
    using engine::TouchInput;
    const FPSPlayer* player = Player();
    // The held trigger is dropped here, since returning early would otherwise leave fireHold set
    // for as long as the restart lasts.
    if (!player || player->restarting) {
        fireHold = false;
        return;
    }
    moveXButton = ButtonAxis(*buttons_.left, *buttons_.right);
    moveYButton = ButtonAxis(*buttons_.back, *buttons_.forward);

    moveInput = ApplyDeadzone(TouchInput::GetJoystick(kMoveJoystick), deadzone);
    lookInput = ApplyDeadzone(TouchInput::GetPadDelta(kRotatePad), deadzone);
    // Buttons and stick add up without a clamp: with moveOffset at 3, either one fully forward
    // gives 3 and both together give 6.
    moveX = moveXButton * moveOffset + moveInput.x * moveOffset;
    moveY = moveYButton * moveOffset + moveInput.y * moveOffset;
    // The added 0.5 keeps the view turning at sensitivity 0. With the defaults the factor is 1.0 *
    // (0.6 + 0.5) = 1.1.
    const float lookFactor = lookOffset * (MouseLookSensitivity + 0.5f);
    lookX = lookInput.x * lookFactor;
    lookY = lookInput.y * lookFactor;

    // The left fire button and autoShoot feed the held flag alone; the press and release flags
    // follow the main button.
    fireHold = buttons_.fire->held || buttons_.fireLeft->held || autoShoot;
    firePress = buttons_.fire->down;
    fireUp = buttons_.fire->up;
    zoomHold = buttons_.zoom->held;
    zoomPress = buttons_.zoom->down;
    crouchHold = buttons_.crouch->held;
    reloadPress = buttons_.reload->down;
    jumpHold = buttons_.jump->held;
    jumpPress = buttons_.jump->down;
    bulletTimePress = buttons_.bulletTime->down;
    UpdateRunStart();
    ScaleContent();
}

const FPSPlayer* InputControl::Player()
{
    if (!player_) player_ = gameObject().GetComponent<FPSPlayer>();
    return player_.get();
}

const Ironsights* InputControl::Sights()
{
    if (!ironsights_) ironsights_ = gameObject().GetComponent<Ironsights>();
    return ironsights_.get();
}

void InputControl::UpdateRunStart()
{
    // One frame without the sprint input or without forward movement clears the timer, so the walk
    // must be unbroken. If it begins at 10 s with a wait of 1 s, the run is allowed from 11 s on.
    if (!sprintHold || moveY <= 0.0f) {
        isStartRunTimer = false;
        isCanStartRun = false;
        return;
    }
    const float now = engine::Time::time();
    if (!isStartRunTimer) {
        isStartRunTimer = true;
        walkMiddleTime = now;
    }
    isCanStartRun = now - walkMiddleTime >= walkToChangedRunTime;
}

void InputControl::ScaleContent()
{
    if (!RootContent) return;
    const FPSPlayer* player = Player();
    const Ironsights* ironsights = Sights();
    const WeaponBehavior* weapon = ironsights ? ironsights->HeldWeapon() : nullptr;
    engine::RectTransform& root = *RootContent;
    if (player && player->zoomed && weapon && !weapon->showZoomedCrosshair) {
        // The size is reset while hidden, so the crosshair comes back at its resting size and not
        // partly widened.
        root.sizeDelta = InitSizeDelta;
        root.gameObject().SetActive(false);
        return;
    }
    root.gameObject().SetActive(true);
    const bool reloading = ironsights && ironsights->reloading;
    const bool firing = fireHold && !reloading && weapon && weapon->shooting;
    const bool moving = moveInput.x > 0.0f || moveInput.y > 0.0f;
    const glm::vec2 target = firing || moving ? glm::vec2(OnAimScaleAmount) : glm::vec2(InitSizeDelta);
    // Unscaled time keeps the crosshair's pace the same in slow motion. At ScaleLerp 5, a frame of
    // 0.02 s closes a tenth of the remaining gap; the cap at 1 makes frames longer than 0.2 s land
    // on the target without overshooting.
    const float fraction = std::min(1.0f, ScaleLerp * engine::Time::unscaledDeltaTime());
    root.sizeDelta = engine::Vector2(glm::mix(glm::vec2(root.sizeDelta), target, fraction));
}

void InputControl::Describe(engine::FieldList<InputControl> fields)
{
    fields.Field("deadzone", &InputControl::deadzone)
        .Field("moveOffset", &InputControl::moveOffset)
        .Field("lookOffset", &InputControl::lookOffset)
        .Field("MouseLookSensitivity", &InputControl::MouseLookSensitivity)
        .Field("walkToChangedRunTime", &InputControl::walkToChangedRunTime)
        .Field("RootContent", &InputControl::RootContent)
        .Field("ScaleLerp", &InputControl::ScaleLerp)
        .Field("OnAimScaleAmount", &InputControl::OnAimScaleAmount)
        .Field("InitSizeDelta", &InputControl::InitSizeDelta);
}

} // namespace game
