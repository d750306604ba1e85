/*
 * Sends pointer clicks and direct calls alike through one check of interactability before the
 * onClick listeners hear of them.
 */
#include "engine/ui/Button.h"

#include "engine/data/FieldCodec.h"

namespace engine {

void Button::Click()
{
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::Describe(FieldList<Button> fields) { Selectable::Describe(fields.Base<Selectable>()); }

} // namespace engine
