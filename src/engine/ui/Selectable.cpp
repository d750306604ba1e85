/*
 * Turns the press state and the interactable check into one tint on the target graphic. Presses,
 * releases, enabling and each late update all go through UpdateTransition, where being disabled
 * outranks being pressed.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const
{
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::OnPointerDown(const PointerEventData&)
{
    // A press on an element that is not interactable does not count, even if the element becomes
    // interactable before the release.
    pressed_ = IsInteractable();
    UpdateTransition();
}

void Selectable::OnPointerUp(const PointerEventData&)
{
    pressed_ = false;
    UpdateTransition();
}

void Selectable::OnEnable() { UpdateTransition(); }

void Selectable::OnDisable()
{
    pressed_ = false;
    // Sets the normal colour directly, since UpdateTransition picks disabledColor whenever the
    // behaviour is not active and enabled.
    if (Graphic* target = targetGraphic.get()) target->SetTransitionColor(normalColor);
}

void Selectable::LateUpdate() { UpdateTransition(); }

void Selectable::UpdateTransition()
{
    Graphic* target = targetGraphic.get();
    if (!target) return;
    if (!IsInteractable()) target->SetTransitionColor(disabledColor);
    else target->SetTransitionColor(pressed_ ? pressedColor : normalColor);
}

void Selectable::Describe(FieldList<Selectable> fields)
{
    fields.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
}

} // namespace engine
