#pragma once

#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off interface element. Every change of `isOn`, by a click or by code, tells the listeners.
// In a group, turning one on turns the others off; a group that does not allow switching off
// keeps its last toggle on. The optional `graphic` (a check mark) is shown only while on.
class Toggle : public Selectable, public PointerClickHandler {
public:
    ListenerList<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    // Sets the value without telling the listeners (restoring a stored setting).
    void SetIsOnWithoutNotify(bool on);
    // What a click does: flips the value, if the toggle takes clicks.
    void Click();
    void OnPointerClick(const PointerEventData& eventData) override;

    ToggleGroup* group() const { return group_.get(); }
    // Joins a group (nullptr leaves it); an "on" toggle joining turns the group's others off.
    void SetGroup(ToggleGroup* group);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldList<Toggle> fields);

private:
    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

} // namespace engine
