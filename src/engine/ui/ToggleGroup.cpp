/*
 * Tracks the toggles that have registered and makes them exclusive by calling back into their
 * setters. Toggles add and remove themselves as they are enabled, disabled or moved between
 * groups.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/data/FieldCodec.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void ToggleGroup::RegisterToggle(Toggle& toggle)
{
    std::erase_if(toggles_, [](const Ref<Toggle>& entry) { return !entry; });
    // SetGroup and OnEnable may both register the same toggle, so a duplicate is skipped.
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(&toggle)) == toggles_.end())
        toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle)
{
    std::erase_if(toggles_, [&toggle](const Ref<Toggle>& entry) { return !entry || entry.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback)
{
    // A copy is walked because listeners run inside SetIsOn and may register or unregister
    // toggles, which would invalidate iterators into `toggles_`.
    const auto toggles = toggles_;
    for (const Ref<Toggle>& other : toggles) {
        if (!other || other.get() == &toggle || !other->isOn()) continue;
        if (sendCallback) other->SetIsOn(false);
        else other->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& toggle : toggles_)
        if (toggle && toggle->isOn()) on.push_back(toggle.get());
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback)
{
    const bool switchOffAllowed = allowSwitchOff;
    // Otherwise Toggle::Set would refuse to turn off the last one: with three on, two would go off
    // and the third would stay.
    allowSwitchOff = true; // turning everything off is the point here
    const auto toggles = toggles_;
    for (const Ref<Toggle>& toggle : toggles) {
        if (!toggle) continue;
        if (sendCallback) toggle->SetIsOn(false);
        else toggle->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = switchOffAllowed;
}

void ToggleGroup::Start()
{
    if (allowSwitchOff || AnyTogglesOn()) return;
    for (const Ref<Toggle>& toggle : toggles_) {
        if (!toggle) continue;
        toggle->SetIsOn(true);
        // Leaves at once, as the listeners may have changed the list being walked.
        return;
    }
}

void ToggleGroup::Describe(FieldList<ToggleGroup> fields)
{
    fields.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

} // namespace engine
