#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerUpHandler.h"

#include <string>

namespace engine {
class RectTransform;
}

namespace game {

// The movement stick of the control overlay: the finger's offset from the stick's centre, as a
// fraction of `radius`, is the named joystick of the input model; the knob follows the finger.
class TouchJoystick : public engine::Behaviour,
                      public engine::PointerDownHandler,
                      public engine::DragHandler,
                      public engine::PointerUpHandler {
public:
    std::string joystickName;
    float radius = 90.0f;
    engine::Ref<engine::RectTransform> knob;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

    // The stick value for a finger at `local` (in the stick's own units from its centre).
    engine::Vector2 AxisFor(const engine::Vector2& local) const;

    static void Describe(engine::FieldList<TouchJoystick> fields);

private:
    void Follow(const engine::PointerEventData& eventData);
    void Release();
    // Set while a finger moves the stick, so that hiding an untouched stick feeds nothing.
    bool engaged_ = false;
};

} // namespace game
