#pragma once

#include "engine/core/ListenerList.h"
#include "engine/data/FieldListFwd.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A clickable interface element. Click() is what a pointer click on the button (or a test)
// calls; a button that is not interactable, or not active and enabled, or under a canvas group
// that forbids interaction, ignores it.
class Button : public Selectable, public PointerClickHandler {
public:
    ListenerList<> onClick;

    void Click();
    void OnPointerClick(const PointerEventData& eventData) override;

    static void Describe(FieldList<Button> fields);
};

} // namespace engine
