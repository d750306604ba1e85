#include "engine/ui/Button.h"

#include "engine/data/FieldCodec.h"

namespace engine {

void Button::Click()
{
    if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

void Button::Describe(FieldList<Button> fields) { fields.Field("interactable", &Button::interactable); }

} // namespace engine
