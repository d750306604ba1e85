#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

namespace game {

// The player's touch input turned into the flags the weapon and the movement read each frame.
// Only the inputs the touch layout drives are read; the rest keep their default false.
class InputControl : public engine::Behaviour {
public:
    static constexpr const char* kFireButton = "Fire";
    static constexpr const char* kFireLeftButton = "FireLeft";
    static constexpr const char* kZoomButton = "Zoom";
    static constexpr const char* kReloadButton = "Reload";

    bool fireHold = false;
    bool firePress = false;
    bool fireUp = false;
    bool zoomHold = false;
    bool zoomPress = false;
    bool reloadPress = false;
    bool grenadeHold = false;
    // Written by the crosshair; a set flag holds the trigger like a finger on the button.
    bool autoShoot = false;
    // Dormant inputs: no touch control sets them, but the weapon reacts when something does.
    bool meleePress = false;
    bool fireModePress = false;
    bool xboxDpadUpPress = false;
    bool flashlightPress = false;

    void Update() override;

    static void Describe(engine::FieldList<InputControl> fields);
};

} // namespace game
