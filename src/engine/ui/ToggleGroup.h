#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

#include <vector>

namespace engine {

class Toggle;

// Makes its toggles exclusive: at most one is on. Unless allowSwitchOff, one is always on
// (the first one, when none is on at Start).
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);

    void Start() override;

    static void Describe(FieldList<ToggleGroup> fields);

private:
    friend class Toggle;
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Turns every other toggle off because `toggle` came on.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback);

    std::vector<Ref<Toggle>> toggles_;
};

} // namespace engine
