/*
 * Turns pointer presses, moves and releases into joystick, pad and button input. Layout must place
 * the controls before presses can find them. Press gives a pointer one role, kept in pointers_
 * until Release; Move acts by that role and not by what lies under the finger now. Draw reads the
 * same state to show the knob and the held buttons.
 */
#include "device/TouchControls.h"

#include "engine/input/InputFeed.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace device {

namespace {

// A full-height swipe is 36 pad units.
constexpr float kPadUnitsPerScreenHeight = 36.0f;

const ImU32 kControlFill = IM_COL32(255, 255, 255, 40);
// The brighter fill marks a held button and also draws the joystick's knob.
const ImU32 kControlHeldFill = IM_COL32(255, 255, 255, 90);
const ImU32 kControlEdge = IM_COL32(255, 255, 255, 110);
const ImU32 kLabelColor = IM_COL32(255, 255, 255, 200);

} // namespace

void TouchControls::Layout(float width, float height)
{
    // At least one pixel each way, because PadUnitsPerPixel divides by the height and FeedJoystick
    // by a radius derived from both.
    screenWidth_ = std::max(width, 1.0f);
    screenHeight_ = std::max(height, 1.0f);
    // Sizes follow the shorter side, so controls stay round and in proportion. At 1920x1080 the
    // unit is 1080, the joystick's radius 172.8 and its centre (280.8, 799.2).
    const float unit = std::min(screenWidth_, screenHeight_);
    joystickRadius_ = 0.16f * unit;
    joystickCentre_ = {0.26f * unit, screenHeight_ - 0.26f * unit};
    // While any pointer is down the knob keeps its place, so a new layout does not snap it back
    // under a finger.
    if (pointers_.empty()) joystickKnob_ = joystickCentre_;
    // Offsets count inwards from the bottom right corner: at 1920x1080 "Fire" lands at (1682.4,
    // 756).
    const auto fromBottomRight = [&](float x, float y) { return glm::vec2(screenWidth_ - x * unit, screenHeight_ - y * unit); };
    buttons_ = {
        {"Fire", fromBottomRight(0.22f, 0.30f), 0.10f * unit},
        {"FireLeft", {0.26f * unit, screenHeight_ - 0.62f * unit}, 0.075f * unit},
        {"Zoom", fromBottomRight(0.10f, 0.52f), 0.065f * unit},
        {"Reload", fromBottomRight(0.30f, 0.56f), 0.06f * unit},
        {"Jump", fromBottomRight(0.42f, 0.14f), 0.065f * unit},
        {"Crouch", fromBottomRight(0.08f, 0.12f), 0.06f * unit},
    };
}

float TouchControls::PadUnitsPerPixel() const { return kPadUnitsPerScreenHeight / screenHeight_; }

bool TouchControls::Press(int pointer, const glm::vec2& point, bool lookPad)
{
    // Buttons are tested before the joystick and the pad, since "Fire" and others lie on the pad's
    // half. The first match in the list wins.
    for (const Button& button : buttons_) {
        if (glm::distance(point, button.centre) > button.radius) continue;
        pointers_[pointer] = {Role::Button, button.name, point};
        engine::InputFeed::SetButton(button.name, true);
        return true;
    }
    // The joystick can be caught up to half a radius outside its rim, and the press itself already
    // steers.
    if (glm::distance(point, joystickCentre_) <= joystickRadius_ * 1.5f) {
        pointers_[pointer] = {Role::Joystick, {}, point};
        FeedJoystick(point);
        return true;
    }
    if (lookPad && point.x >= screenWidth_ * 0.5f) {
        pointers_[pointer] = {Role::Pad, {}, point};
        return true;
    }
    return false;
}

void TouchControls::Move(int pointer, const glm::vec2& point)
{
    auto found = pointers_.find(pointer);
    // Pointers that pressed no control have no entry, and their moves are ignored.
    if (found == pointers_.end()) return;
    Pointer& held = found->second;
    if (held.role == Role::Joystick) FeedJoystick(point);
    if (held.role == Role::Pad) {
        // The pad takes differences between events: 30 pixels to the right on a screen 1080 high
        // feed 30 * 36 / 1080 = 1 unit.
        const glm::vec2 moved = point - held.last;
        // Screen y grows downwards; the pad's grows upwards.
        engine::InputFeed::AddPadDelta(kRotatePad, glm::vec2(moved.x, -moved.y) * PadUnitsPerPixel());
    }
    held.last = point;
}

void TouchControls::Release(int pointer)
{
    auto found = pointers_.find(pointer);
    if (found == pointers_.end()) return;
    if (found->second.role == Role::Joystick) {
        // The joystick's value is a position that stays set, so letting go has to feed zero; pad
        // deltas need no such reset.
        engine::InputFeed::SetJoystick(kMoveJoystick, glm::vec2(0.0f));
        joystickKnob_ = joystickCentre_;
    }
    if (found->second.role == Role::Button) engine::InputFeed::SetButton(found->second.button, false);
    pointers_.erase(found);
}

// Each Release erases its entry, which ends the loop, and feeds the same resets as a lifted
// finger.
void TouchControls::ReleaseAll()
{
    while (!pointers_.empty()) Release(pointers_.begin()->first);
}

void TouchControls::FeedJoystick(const glm::vec2& point)
{
    glm::vec2 offset = (point - joystickCentre_) / joystickRadius_;
    // Beyond the rim only the direction counts: two radii to the right still give (1, 0). The
    // length test also keeps a zero offset away from normalize.
    if (glm::length(offset) > 1.0f) offset = glm::normalize(offset);
    joystickKnob_ = joystickCentre_ + offset * joystickRadius_;
    engine::InputFeed::SetJoystick(kMoveJoystick, glm::vec2(offset.x, -offset.y));
}

void TouchControls::Draw(ImDrawList& drawList, ImFont& font) const
{
    drawList.AddCircleFilled({joystickCentre_.x, joystickCentre_.y}, joystickRadius_, kControlFill, 48);
    drawList.AddCircle({joystickCentre_.x, joystickCentre_.y}, joystickRadius_, kControlEdge, 48, 2.0f);
    drawList.AddCircleFilled({joystickKnob_.x, joystickKnob_.y}, joystickRadius_ * 0.4f, kControlHeldFill, 32);

    for (const Button& button : buttons_) {
        // Buttons store no held flag; one is held if a pointer entry carries its name.
        const bool held = std::any_of(pointers_.begin(), pointers_.end(), [&](const auto& entry) {
            return entry.second.role == Role::Button && entry.second.button == button.name;
        });
        drawList.AddCircleFilled({button.centre.x, button.centre.y}, button.radius, held ? kControlHeldFill : kControlFill, 32);
        drawList.AddCircle({button.centre.x, button.centre.y}, button.radius, kControlEdge, 32, 2.0f);
        // The label scales with its button but stays at 10 pixels or more to be readable.
        const float size = std::max(10.0f, button.radius * 0.42f);
        const ImVec2 extent = font.CalcTextSizeA(size, 1e9f, 0.0f, button.name.c_str());
        drawList.AddText(&font, size, {button.centre.x - extent.x * 0.5f, button.centre.y - extent.y * 0.5f}, kLabelColor,
                         button.name.c_str());
    }
}

} // namespace device
