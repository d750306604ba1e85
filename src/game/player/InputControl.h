#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/input/TouchInput.h"

namespace engine {
class RectTransform;
}

namespace game {

class FPSPlayer;
class Ironsights;

// The player's touch input turned into the flags and axes the weapon and the movement read each
// frame. Only the inputs the touch layout drives are read; the rest keep their default false.
class InputControl : public engine::Behaviour {
public:
    static constexpr const char* kMoveJoystick = "moveJoystick";
    static constexpr const char* kRotatePad = "rotatePad";
    static constexpr const char* kFireButton = "Fire";
    static constexpr const char* kFireLeftButton = "FireLeft";
    static constexpr const char* kZoomButton = "Zoom";
    static constexpr const char* kCrouchButton = "Crouch";
    static constexpr const char* kReloadButton = "Reload";
    static constexpr const char* kJumpButton = "Jump";
    static constexpr const char* kBulletTimeButton = "BulletTime";
    static constexpr const char* kLeftButton = "Left";
    static constexpr const char* kRightButton = "Right";
    static constexpr const char* kForwardButton = "Forward";
    static constexpr const char* kBackButton = "Back";

    float deadzone = 0.2f;
    float moveOffset = 3.0f;
    float lookOffset = 1.0f;
    // The stored look sensitivity until the settings announce another.
    float MouseLookSensitivity = 0.6f;

    engine::Vector2 moveInput{0.0f, 0.0f};
    engine::Vector2 lookInput{0.0f, 0.0f};
    float moveX = 0.0f;
    float moveY = 0.0f;
    float lookX = 0.0f;
    float lookY = 0.0f;
    float moveXButton = 0.0f;
    float moveYButton = 0.0f;

    bool fireHold = false;
    bool firePress = false;
    bool fireUp = false;
    bool zoomHold = false;
    bool zoomPress = false;
    bool crouchHold = false;
    bool reloadPress = false;
    bool jumpHold = false;
    bool jumpPress = false;
    bool bulletTimePress = false;
    bool sprintHold = false;
    bool grenadeHold = false;
    // Written by the crosshair; a set flag holds the trigger like a finger on the button.
    bool autoShoot = false;
    // Dormant inputs: no touch control sets them; the keyboard, wheel and gamepad paths of the
    // window client will, and the weapons, the inventory and the camera react when they do. A
    // Press or Down flag and the wheel hold for the one frame of the press, a Hold flag while held.
    bool meleePress = false;
    bool fireModePress = false;
    bool xboxDpadUpPress = false;
    bool xboxDpadDownPress = false;
    bool xboxDpadLeftPress = false;
    bool xboxDpadRightPress = false;
    bool flashlightPress = false;
    bool dropPress = false;
    bool selectPrevPress = false;
    bool selectNextPress = false;
    bool selectGrenPress = false;
    // Wheel travel this frame: positive up (next weapon), negative down (previous).
    float mouseWheel = 0.0f;
    bool toggleCameraHold = false;
    bool toggleCameraDown = false;
    bool useHold = false;

    // Run start: the sprint input starts a run only after walkToChangedRunTime seconds of
    // walking forward with it held. No touch control holds it; the keyboard path will.
    float walkToChangedRunTime = 1.0f;
    bool isStartRunTimer = false;
    bool isCanStartRun = false;
    // When the current forward walk with the sprint input held began.
    float walkMiddleTime = 0.0f;

    // The crosshair: it widens while firing or moving and hides while zoomed with a weapon that
    // shows none when zoomed.
    engine::Ref<engine::RectTransform> RootContent;
    float ScaleLerp = 5.0f;
    float OnAimScaleAmount = 50.0f;
    engine::Vector2 InitSizeDelta{50.0f, 50.0f};

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnSensitivityValueChanged(float value);
    // The sprint input, once the run start allows it.
    bool RunRequested() const { return sprintHold && isCanStartRun; }
    void ScaleContent();

    // Shortens a stick or pad vector by the dead zone, keeping its direction.
    static engine::Vector2 ApplyDeadzone(const engine::Vector2& axis, float deadzone);

    static void Describe(engine::FieldList<InputControl> fields);

private:
    using Button = const engine::TouchInput::ButtonState*;
    // The buttons read every frame, each found by its name once, when the component is enabled.
    struct Buttons {
        Button fire = nullptr;
        Button fireLeft = nullptr;
        Button zoom = nullptr;
        Button crouch = nullptr;
        Button reload = nullptr;
        Button jump = nullptr;
        Button bulletTime = nullptr;
        Button left = nullptr;
        Button right = nullptr;
        Button forward = nullptr;
        Button back = nullptr;
    };

    void UpdateRunStart();
    // The player's record and sights on this object, looked up again only once gone.
    const FPSPlayer* Player();
    const Ironsights* Sights();

    Buttons buttons_;
    engine::Ref<FPSPlayer> player_;
    engine::Ref<Ironsights> ironsights_;
    bool subscribed_ = false;
};

} // namespace game
