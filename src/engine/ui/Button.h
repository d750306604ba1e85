#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ListenerList.h"
#include "engine/data/FieldListFwd.h"

namespace engine {

// A clickable interface element. Click() is what a pointer release over the button (or a test)
// calls; a button that is not interactable, or not active and enabled, ignores it.
class Button : public Behaviour {
public:
    ListenerList<> onClick;
    bool interactable = true;

    void Click();

    static void Describe(FieldList<Button> fields);
};

} // namespace engine
