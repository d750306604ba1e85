#pragma once

#include "device/TouchControls.h"

#include <SDL.h>

#include <glm/vec2.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace device {

class GameWindow;

// Turns SDL's events into the engine's one input model. Keyboard and mouse play like a desktop
// shooter once the mouse is captured (a click on the scene where no interface or on-screen
// control is); until then the mouse is a finger, like real touches: it presses interface
// elements through the event system and works the on-screen controls. Game controllers go
// through SDL's controller mapping. Requests meant for the window itself (pause, screenshot,
// full screen, quit) are handed back instead of being acted on here.
class DesktopInput {
public:
    struct Requests {
        bool quit = false;
        bool togglePause = false;
        bool screenshot = false;
        bool toggleFullscreen = false;
    };

    // The buttons of the input model that keys hold, for the README and the tests.
    struct KeyBinding {
        SDL_Scancode key;
        const char* button;
    };
    static const std::vector<KeyBinding>& KeyBindings();
    static constexpr const char* kFireButton = "Fire";
    static constexpr const char* kZoomButton = "Zoom";

    DesktopInput(GameWindow& window, TouchControls& controls);
    ~DesktopInput();
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    void Handle(const SDL_Event& event, Requests& requests);
    // Once a frame, before the engine's frame: the game controllers' sticks.
    void Update(float unscaledDeltaTime);
    // Lets go of every key, button, finger and the mouse capture (pause, focus lost).
    void ReleaseEverything();
    bool mouseCaptured() const { return captured_; }

private:
    glm::vec2 WindowToPixels(float x, float y) const;
    void PointerDown(int pointer, const glm::vec2& pixels);
    void PointerMove(int pointer, const glm::vec2& pixels);
    void PointerUp(int pointer, const glm::vec2& pixels);
    void SetCaptured(bool captured);
    void SetHeld(const std::string& button, bool held);
    int TouchPointer(SDL_FingerID finger);
    void HandleController(const SDL_Event& event, Requests& requests);

    GameWindow& window_;
    TouchControls& controls_;
    bool captured_ = false;
    std::set<int> interfacePointers_;
    std::map<SDL_FingerID, int> fingers_;
    std::set<std::string> held_; // buttons this class holds down in the input model
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    glm::vec2 lastMoveStick_{0.0f, 0.0f};
    bool leftTriggerHeld_ = false;
    bool rightTriggerHeld_ = false;
};

} // namespace device
