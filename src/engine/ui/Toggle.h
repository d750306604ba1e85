#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ListenerList.h"
#include "engine/data/FieldListFwd.h"

namespace engine {

// An on/off interface element. Every change of `isOn`, by a click or by code, tells the listeners.
class Toggle : public Behaviour {
public:
    ListenerList<bool> onValueChanged;
    bool interactable = true;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    // Sets the value without telling the listeners (restoring a stored setting).
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    // What a click does: flips the value, if the toggle takes clicks.
    void Click();

    static void Describe(FieldList<Toggle> fields);

private:
    bool isOn_ = false;
};

} // namespace engine
