#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerUpHandler.h"

#include <string>

namespace game {

// An on-screen button of the control overlay: holds the named button of the input model while
// a finger is on it.
class TouchButton : public engine::Behaviour, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    std::string buttonName;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    // A button hidden under a finger must not stay held.
    void OnEnable() override;
    void OnDisable() override;

    bool IsHeld() const { return held_; }

    static void Describe(engine::FieldList<TouchButton> fields);

private:
    void Feed(bool held);
    bool held_ = false;
};

} // namespace game
