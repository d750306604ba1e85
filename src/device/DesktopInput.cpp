/*
 * Feeds SDL events into the engine's input model and keeps presses and releases paired by
 * remembering what is down. held_ lists the buttons pressed, interfacePointers_ the pointers whose
 * press went to the event system, fingers_ the small id given to each finger, and captured_ tells
 * whether the mouse aims or points. Buttons, keys and touches arrive through Handle as events,
 * while the sticks are polled by Update once a frame. ReleaseEverything brings the held state back
 * to rest when focus is lost, a controller goes away or the object ends.
 */
#include "device/DesktopInput.h"

#include "device/GameWindow.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Screen.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace device {

namespace {

// Sticks inside this share of their travel are at rest (worn sticks never quite centre).
constexpr float kStickRest = 0.15f;
// Look-pad units per second at full tilt of the right stick.
constexpr float kStickLookRate = 40.0f;
// A trigger pulled past the first value holds its button until it falls below the second.
constexpr float kTriggerPress = 0.5f;
constexpr float kTriggerRelease = 0.35f;

// Sint16 runs from -32768 to 32767, so the lowest value would come out just below -1; the max
// brings it back to -1.
float StickAxis(Sint16 value) { return std::max(-1.0f, static_cast<float>(value) / 32767.0f); }

glm::vec2 Stick(SDL_GameController* controller, SDL_GameControllerAxis x, SDL_GameControllerAxis y)
{
    const glm::vec2 raw(StickAxis(SDL_GameControllerGetAxis(controller, x)), StickAxis(SDL_GameControllerGetAxis(controller, y)));
    // The rest zone is a circle, not a square: (0.1, 0.1) has length 0.14 and becomes zero, while
    // (0.12, 0.12) has length 0.17 and passes unchanged.
    return glm::length(raw) < kStickRest ? glm::vec2(0.0f) : raw;
}

// Gives null for a button with no name in the input model, which the caller skips. Start is one of
// these, as it asks for the pause instead.
const char* ControllerButton(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "Jump";
    case SDL_CONTROLLER_BUTTON_B: return "Crouch";
    case SDL_CONTROLLER_BUTTON_X: return "Reload";
    case SDL_CONTROLLER_BUTTON_Y: return "Grenade";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "HealthKit";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "FireLeft";
    case SDL_CONTROLLER_BUTTON_BACK: return "Scoreboard";
    default: return nullptr;
    }
}

} // namespace

// Scancodes stand for key positions, not letters, so the movement keys keep their places on other
// keyboard layouts.
const std::vector<DesktopInput::KeyBinding>& DesktopInput::KeyBindings()
{
    static const std::vector<KeyBinding> bindings{
        {SDL_SCANCODE_W, "Forward"},    {SDL_SCANCODE_UP, "Forward"},   {SDL_SCANCODE_S, "Back"},
        {SDL_SCANCODE_DOWN, "Back"},    {SDL_SCANCODE_A, "Left"},       {SDL_SCANCODE_LEFT, "Left"},
        {SDL_SCANCODE_D, "Right"},      {SDL_SCANCODE_RIGHT, "Right"},  {SDL_SCANCODE_R, "Reload"},
        {SDL_SCANCODE_SPACE, "Jump"},   {SDL_SCANCODE_C, "Crouch"},     {SDL_SCANCODE_G, "Grenade"},
        {SDL_SCANCODE_H, "HealthKit"},  {SDL_SCANCODE_TAB, "Scoreboard"},
    };
    return bindings;
}

DesktopInput::DesktopInput(GameWindow& window, TouchControls& controls) : window_(window), controls_(controls) {}

DesktopInput::~DesktopInput()
{
    // The input model lives on after this object, so buttons still held there would stay down for
    // good.
    ReleaseEverything();
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

glm::vec2 DesktopInput::WindowToPixels(float x, float y) const
{
    // SDL reports the mouse in window units, which are larger than pixels on a dense display: at a
    // scale of 2, (100, 50) is pixel (200, 100).
    const float scale = window_.pixelScale();
    return {x * scale, y * scale};
}

void DesktopInput::SetHeld(const std::string& button, bool held)
{
    // Repeats stop here, so the feed hears of a button only when its state changes.
    if (held_.contains(button) == held) return;
    engine::InputFeed::SetButton(button, held);
    // `button` may be the very name kept in the set, so it is dropped only after its last use.
    if (held) held_.insert(button);
    else held_.erase(button);
}

void DesktopInput::SetCaptured(bool captured)
{
    if (captured_ == captured) return;
    captured_ = captured;
    // Drivers without pointer capture (the offscreen one) still report relative motion.
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
    // Once the mouse is free, its button events are read as pointer events, so a later release
    // would no longer reach Fire or Zoom. Both are let go now.
    if (!captured) {
        SetHeld(kFireButton, false);
        SetHeld(kZoomButton, false);
    }
}

void DesktopInput::ReleaseEverything()
{
    while (!held_.empty()) SetHeld(*held_.begin(), false);
    controls_.ReleaseAll();
    engine::EventSystem& events = engine::EventSystem::current();
    // Each pointer is lifted where it was last seen; one the event system no longer knows is
    // skipped.
    for (int pointer : interfacePointers_)
        if (const engine::PointerEventData* data = events.pointer(pointer)) events.PointerUp(pointer, data->position);
    interfacePointers_.clear();
    // Zeroed only if a stick had moved the joystick, so that one worked by touch alone is not
    // written to from here.
    if (lastMoveStick_ != glm::vec2(0.0f)) engine::InputFeed::SetJoystick(TouchControls::kMoveJoystick, glm::vec2(0.0f));
    // With this back at zero, a stick that is still tilted counts as a change in the next Update
    // and is fed again.
    lastMoveStick_ = glm::vec2(0.0f);
    leftTriggerHeld_ = rightTriggerHeld_ = false;
    SetCaptured(false);
}

// Gives a finger the same id for as long as it is down. With ids 0 and 2 in use, a new finger gets
// 1.
int DesktopInput::TouchPointer(SDL_FingerID finger)
{
    auto found = fingers_.find(finger);
    if (found != fingers_.end()) return found->second;
    // Small ids from 0 up, free ones first: the event system keys its pointers by them.
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [known, pointer] : fingers_) taken |= pointer == id;
        if (!taken) break;
    }
    fingers_[finger] = id;
    return id;
}

void DesktopInput::PointerDown(int pointer, const glm::vec2& pixels)
{
    const bool mouse = pointer == engine::EventSystem::kMousePointerId;
    // A finger on the glass means touch play: the mouse gives up the view and the controls show.
    if (!mouse) SetCaptured(false);
    engine::EventSystem& events = engine::EventSystem::current();
    // Pixels count down from the top, the event system's points up from the bottom: on a screen
    // 720 high, y = 100 becomes 620.
    const glm::vec2 screenPoint(pixels.x, static_cast<float>(engine::Screen::height()) - pixels.y);
    const engine::Graphic* hit = events.RaycastGraphic(screenPoint);
    // The scene's own look pad is open scene to the mouse: there it takes the view, as anywhere.
    const bool mouseOnLookPad = mouse && hit && engine::TouchInput::IsSceneLookPad(hit->gameObject());
    // The interface comes first, and a press it takes never reaches the controls or the capture.
    // The id is remembered so that the release goes to the event system even after the pointer has
    // slid off the element.
    if (hit && !mouseOnLookPad) {
        interfacePointers_.insert(pointer);
        events.PointerDown(pointer, screenPoint);
        return;
    }
    // The default controls stand in only where the scene brings none of its own.
    if (!engine::TouchInput::HasSceneControls() && controls_.Press(pointer, pixels, !mouse)) return;
    // The mouse on open scene takes the view: from now on it aims and fires.
    if (mouse) SetCaptured(true);
}

void DesktopInput::PointerMove(int pointer, const glm::vec2& pixels)
{
    const glm::vec2 screenPoint(pixels.x, static_cast<float>(engine::Screen::height()) - pixels.y);
    // The mouse is passed on even with no button down, so the event system can follow it; a finger
    // only when its press landed on the interface.
    if (interfacePointers_.contains(pointer) || pointer == engine::EventSystem::kMousePointerId)
        engine::EventSystem::current().PointerMove(pointer, screenPoint);
    controls_.Move(pointer, pixels);
}

void DesktopInput::PointerUp(int pointer, const glm::vec2& pixels)
{
    const glm::vec2 screenPoint(pixels.x, static_cast<float>(engine::Screen::height()) - pixels.y);
    // The erase tells whether the press began on the interface, so the event system gets a release
    // only for a press it was given.
    if (interfacePointers_.erase(pointer) > 0) engine::EventSystem::current().PointerUp(pointer, screenPoint);
    controls_.Release(pointer);
}

// Routes one event. Wishes for the window only set flags, which the session acts on after the
// whole queue is read, so two Escape presses within one frame toggle the pause once.
void DesktopInput::Handle(const SDL_Event& event, Requests& requests)
{
    switch (event.type) {
    case SDL_QUIT: requests.quit = true; break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseEverything();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        const SDL_Scancode key = event.key.keysym.scancode;
        // Repeats are left out, or holding F11 would keep flipping the window in and out of full
        // screen.
        if (down && !event.key.repeat) {
            if (key == SDL_SCANCODE_ESCAPE) requests.togglePause = true;
            if (key == SDL_SCANCODE_F12) requests.screenshot = true;
            if (key == SDL_SCANCODE_F11 || (key == SDL_SCANCODE_RETURN && (event.key.keysym.mod & KMOD_ALT)))
                requests.toggleFullscreen = true;
        }
        engine::EventSystem& events = engine::EventSystem::current();
        // Repeats do count for a selected object, so a held Backspace goes on deleting; the game's
        // buttons further down ignore them.
        if (down && events.selectedGameObject()) {
            if (key == SDL_SCANCODE_BACKSPACE) events.Backspace();
            if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) events.Submit();
        }
        if (event.key.repeat) break;
        for (const KeyBinding& binding : KeyBindings())
            if (binding.key == key) SetHeld(binding.button, down);
        break;
    }
    case SDL_TEXTINPUT:
        if (engine::EventSystem::current().selectedGameObject()) engine::EventSystem::current().TypeText(event.text.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL can also report a touch as a mouse event under this id. The finger events already
        // cover it, and taking both would press twice.
        if (event.button.which == SDL_TOUCH_MOUSEID) break;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // The click that captures the mouse went through PointerDown while it was still free, so
        // it does not fire a shot itself.
        if (captured_) {
            if (event.button.button == SDL_BUTTON_LEFT) SetHeld(kFireButton, down);
            if (event.button.button == SDL_BUTTON_RIGHT) SetHeld(kZoomButton, down);
            break;
        }
        if (event.button.button != SDL_BUTTON_LEFT) break;
        const glm::vec2 pixels = WindowToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        if (down) PointerDown(engine::EventSystem::kMousePointerId, pixels);
        else PointerUp(engine::EventSystem::kMousePointerId, pixels);
        break;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        if (captured_) {
            // Window units to pixels, then to pad units: at a pixel scale of 2 and 0.1 units per
            // pixel, a motion of 30 adds 6. The y below is negated because SDL's grows downward.
            const float scale = window_.pixelScale() * controls_.PadUnitsPerPixel();
            engine::InputFeed::AddPadDelta(TouchControls::kRotatePad,
                                           glm::vec2(static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel)) * scale);
        } else {
            PointerMove(engine::EventSystem::kMousePointerId,
                        WindowToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives finger positions as shares of the window from 0 to 1: 0.25 across a drawable
        // 1600 wide is pixel 400.
        const glm::vec2 pixels(event.tfinger.x * static_cast<float>(window_.drawableWidth()),
                               event.tfinger.y * static_cast<float>(window_.drawableHeight()));
        const int pointer = TouchPointer(event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN) PointerDown(pointer, pixels);
        if (event.type == SDL_FINGERMOTION) PointerMove(pointer, pixels);
        if (event.type == SDL_FINGERUP) {
            PointerUp(pointer, pixels);
            // The id is freed only after PointerUp has used it; the next finger down may then get
            // it.
            fingers_.erase(event.tfinger.fingerId);
        }
        break;
    }
    default: HandleController(event, requests); break;
    }
}

void DesktopInput::HandleController(const SDL_Event& event, Requests& requests)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // This event carries a device index, while the removal event carries an instance id. The
        // map is keyed by the instance id, or the removal would not find its entry.
        if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
            controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = controller;
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto found = controllers_.find(event.cdevice.which); found != controllers_.end()) {
            SDL_GameControllerClose(found->second);
            controllers_.erase(found);
            // The removed controller sends no more releases, so whatever it held has to be let go
            // here; keys, fingers and the mouse capture go with it.
            ReleaseEverything();
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (event.type == SDL_CONTROLLERBUTTONDOWN && event.cbutton.button == SDL_CONTROLLER_BUTTON_START)
            requests.togglePause = true;
        if (const char* button = ControllerButton(event.cbutton.button)) SetHeld(button, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION: {
        const float value = StickAxis(event.caxis.value);
        const auto trigger = [&](bool& held, const char* button) {
            // Two thresholds keep a trigger near the limit from chattering: over the values 0.4,
            // 0.55, 0.4, 0.3 it is off, pressed, still held, released.
            const bool now = held ? value > kTriggerRelease : value > kTriggerPress;
            // Passing on only this trigger's own changes keeps the jitter of a resting one from
            // releasing a button that the mouse holds.
            if (now != held) SetHeld(button, now);
            held = now;
        };
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) trigger(rightTriggerHeld_, kFireButton);
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) trigger(leftTriggerHeld_, kZoomButton);
        break;
    }
    default: break;
    }
}

void DesktopInput::Update(float unscaledDeltaTime)
{
    for (const auto& [id, controller] : controllers_) {
        const glm::vec2 move = Stick(controller, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY);
        // Only changes are fed, so that a resting stick leaves the on-screen joystick alone.
        if (move != lastMoveStick_) engine::InputFeed::SetJoystick(TouchControls::kMoveJoystick, glm::vec2(move.x, -move.y));
        lastMoveStick_ = move;
        const glm::vec2 look = Stick(controller, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY);
        // A tilted stick is a speed, so it is scaled by the frame time: half tilt kept for half a
        // second adds 0.5 * 40 * 0.5 = 10 units at any frame rate.
        if (look != glm::vec2(0.0f))
            engine::InputFeed::AddPadDelta(TouchControls::kRotatePad, glm::vec2(look.x, -look.y) * kStickLookRate * unscaledDeltaTime);
        break; // the first controller plays; others wait their turn
    }
}

} // namespace device
