#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"
#include "engine/ui/DragHandler.h"

#include <string>

namespace game {

// The look pad of the control overlay: a finger's movement over it, in screen pixels times
// `pixelScale`, goes to the named pad of the input model.
class TouchPad : public engine::Behaviour, public engine::DragHandler {
public:
    std::string padName;
    // Pad units per screen pixel; the look turns by pad units times its sensitivity.
    float pixelScale = 0.1f;

    void OnEnable() override;
    void OnDisable() override;
    void OnDrag(const engine::PointerEventData& eventData) override;

    static void Describe(engine::FieldList<TouchPad> fields);
};

} // namespace game
