#pragma once

#include <imgui.h>

#include <glm/vec2.hpp>

#include <map>
#include <string>
#include <vector>

namespace device {

// The on-screen controls that fingers (and the mouse, standing in for one) work: the move
// joystick "moveJoystick" on the left, the look pad "rotatePad" over the rest of the right side,
// and the buttons "Fire", "FireLeft", "Zoom", "Crouch", "Reload" and "Jump". Everything they do
// goes into the engine's input model through InputFeed. Positions are window pixels from the top
// left; the default layout follows the screen's size.
class TouchControls {
public:
    static constexpr const char* kMoveJoystick = "moveJoystick";
    static constexpr const char* kRotatePad = "rotatePad";

    struct Button {
        std::string name;
        glm::vec2 centre;
        float radius;
    };

    // Places the controls for a screen of that size.
    void Layout(float width, float height);

    // A finger (or the mouse) went down. False when no control is there. The look pad takes the
    // right half outside the buttons, unless `lookPad` is off (the mouse looks by being captured).
    bool Press(int pointer, const glm::vec2& point, bool lookPad = true);
    void Move(int pointer, const glm::vec2& point);
    void Release(int pointer);
    bool Holds(int pointer) const { return pointers_.contains(pointer); }
    // Lets go of every finger (the window lost focus, the game paused).
    void ReleaseAll();

    // Pixels of look-pad movement to the pad's units: a fixed share of the screen's height, so a
    // swipe turns the view alike at any resolution.
    float PadUnitsPerPixel() const;

    void Draw(ImDrawList& drawList, ImFont& font) const;

    const std::vector<Button>& buttons() const { return buttons_; }
    glm::vec2 joystickCentre() const { return joystickCentre_; }
    float joystickRadius() const { return joystickRadius_; }

private:
    enum class Role { Joystick, Pad, Button };
    struct Pointer {
        Role role;
        std::string button;
        glm::vec2 last;
    };

    void FeedJoystick(const glm::vec2& point);

    std::vector<Button> buttons_;
    glm::vec2 joystickCentre_{0.0f, 0.0f};
    glm::vec2 joystickKnob_{0.0f, 0.0f};
    float joystickRadius_ = 1.0f;
    float screenWidth_ = 1.0f;
    float screenHeight_ = 1.0f;
    std::map<int, Pointer> pointers_;
};

} // namespace device
