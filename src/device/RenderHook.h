#pragma once

#include "engine/core/Subsystem.h"

namespace device {

class DesktopSession;

// The session's place in the engine's frame: the render step calls back into the session while
// it lives. The runtime keeps its subsystems to the end, so the session cuts the link as it goes.
class RenderHook : public engine::Subsystem {
public:
    explicit RenderHook(DesktopSession* session) : session_(session) {}
    void Detach() { session_ = nullptr; }
    void Render() override;

private:
    DesktopSession* session_;
};

} // namespace device
