/*
 * Keeps an on/off value in step with its graphic, its listeners and its group. Clicks and setters
 * end in Set, which settles the value and the graphic first, then lets the group turn the others
 * off, and tells the listeners last. Membership follows enabling: OnEnable registers the toggle
 * and OnDisable unregisters it, while `group_` stays set for the next OnEnable.
 */
#include "engine/ui/Toggle.h"

#include "engine/data/FieldCodec.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify)
{
    ToggleGroup* joined = group_.get();
    const bool grouped = joined && joined->isActiveAndEnabled() && isActiveAndEnabled();
    if (!on && isOn_ && grouped && !joined->allowSwitchOff) {
        bool anotherOn = false;
        for (const Toggle* other : joined->ActiveToggles()) anotherOn = anotherOn || other != this;
        if (!anotherOn) return; // the group keeps one toggle on
    }
    if (isOn_ == on) return;
    // Stored before the group hears of it: NotifyToggleOn turns the others off through this same
    // Set, and they pass the keep-one check above because this toggle already counts as on.
    isOn_ = on;
    UpdateGraphic();
    if (on && grouped) joined->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::Click()
{
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) { Click(); }

void Toggle::SetGroup(ToggleGroup* group)
{
    if (group == group_.get()) return;
    if (ToggleGroup* previous = group_.get()) previous->UnregisterToggle(*this);
    group_ = group;
    // A toggle that is not active just remembers its group; OnEnable registers it later.
    if (!group || !isActiveAndEnabled()) return;
    group->RegisterToggle(*this);
    if (isOn_ && group->isActiveAndEnabled()) group->NotifyToggleOn(*this, true);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    UpdateGraphic();
    if (ToggleGroup* joined = group_.get()) {
        joined->RegisterToggle(*this);
        if (isOn_ && joined->isActiveAndEnabled()) joined->NotifyToggleOn(*this, true);
    }
}

void Toggle::OnDisable()
{
    Selectable::OnDisable();
    if (ToggleGroup* joined = group_.get()) joined->UnregisterToggle(*this);
}

void Toggle::UpdateGraphic()
{
    if (Graphic* mark = graphic.get()) mark->SetEnabled(isOn_);
}

void Toggle::Describe(FieldList<Toggle> fields)
{
    Selectable::Describe(fields.Base<Selectable>());
    fields.Field("isOn", &Toggle::isOn_).Field("group", &Toggle::group_).Field("graphic", &Toggle::graphic);
}

} // namespace engine
