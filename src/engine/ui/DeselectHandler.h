#pragma once

namespace engine {

// Told when the element stops being the selected object.
class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

} // namespace engine
