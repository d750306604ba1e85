#pragma once

namespace engine {

// Told when the event system makes the element its selected object (the target of typed text).
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
};

} // namespace engine
