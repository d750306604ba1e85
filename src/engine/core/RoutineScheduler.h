#pragma once

#include "engine/core/Routine.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;

// One started routine: the frame that owns the whole chain, the innermost frame that is waiting,
// and what it waits for.
struct RoutineTask {
    Behaviour* owner = nullptr;
    std::string name;
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    RoutineWait wait = RoutineWait::None;
    double resumeAt = 0.0;
    int suspendFrame = 0;
    std::function<bool()> condition;
    bool running = false;  // on the call stack right now; its frame must not be destroyed
    bool stopped = false;  // stop requested while running
    bool finished = false; // the root frame has reached its end
    bool done = false;     // frame destroyed, waiting to be swept from the list
};

// Runs the routines of every behaviour in the frame phases the runtime calls.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Behaviour& owner, std::string name, Routine routine);
    void Stop(const Behaviour& owner, std::string_view name);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Behaviour& owner);
    int CountRunning(const Behaviour& owner, std::string_view name) const;

    // Timed, next-frame and condition waits; then the end-of-frame and fixed-step waits.
    void ResumeFrameWaits();
    void ResumeEndOfFrameWaits();
    void ResumeFixedStepWaits();
    void StopEverything();

private:
    void ResumeWhere(bool (*due)(const RoutineTask&));
    void Resume(RoutineTask& task);
    void Finish(RoutineTask& task);
    void RequestStop(RoutineTask& task);
    void Sweep();

    std::vector<std::shared_ptr<RoutineTask>> tasks_;
    int passDepth_ = 0;
};

} // namespace engine
