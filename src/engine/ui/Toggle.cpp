#include "engine/ui/Toggle.h"

#include "engine/data/FieldCodec.h"

namespace engine {

void Toggle::SetIsOn(bool on)
{
    if (isOn_ == on) return;
    isOn_ = on;
    onValueChanged.Invoke(on);
}

void Toggle::Click()
{
    if (interactable && isActiveAndEnabled()) SetIsOn(!isOn_);
}

void Toggle::Describe(FieldList<Toggle> fields)
{
    fields.Field("interactable", &Toggle::interactable).Field("isOn", &Toggle::isOn_);
}

} // namespace engine
