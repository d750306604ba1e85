#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerUpHandler.h"

namespace engine {

class Graphic;

// What buttons, toggles, sliders and input fields share: the interactable switch, which canvas
// groups above can overrule, and a colour tint on a target graphic that shows the state.
class Selectable : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable, active and enabled, and no canvas group above forbids it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;
    // Groups and the interactable switch change without telling anyone; the tint catches up here.
    void LateUpdate() override;

    static void Describe(FieldList<Selectable> fields);

protected:
    void UpdateTransition();

private:
    bool pressed_ = false;
};

} // namespace engine
