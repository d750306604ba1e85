#pragma once

#include "engine/core/Routine.h"

#include <cstdint>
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
    std::uint64_t order = 0; // in order of starting; routines due in the same pass resume in this order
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
    using TaskRef = std::shared_ptr<RoutineTask>;
    // A routine waiting for a moment of the scaled or the unscaled clock.
    struct Timer {
        double at = 0.0;
        TaskRef task;
    };
    // Earliest first, as std::push_heap and std::pop_heap keep it.
    static bool Later(const Timer& a, const Timer& b) { return a.at > b.at; }

    // Resumes, in the order they started, those of `candidates` that are still waiting and for
    // which `due` holds; the others wait on.
    template <class Due>
    void ResumeDue(std::vector<TaskRef>& candidates, const Due& due);
    void Resume(const TaskRef& task);
    // Files a routine that has just suspended under what it waits for.
    void Enqueue(const TaskRef& task);
    void Finish(RoutineTask& task);
    void RequestStop(RoutineTask& task);
    void Sweep();

    std::vector<TaskRef> tasks_; // every started routine, in order of starting, until swept
    // The waiting routines by what they wait for, so that a pass looks only at those it may
    // resume: a routine waiting for seconds costs nothing until its time comes. A stopped routine
    // stays filed until its wait comes up, and is dropped then.
    std::vector<Timer> scaledTimers_;
    std::vector<Timer> realtimeTimers_;
    std::vector<TaskRef> frameWaiters_; // next frame, or a condition to look at every frame
    std::vector<TaskRef> endOfFrameWaiters_;
    std::vector<TaskRef> fixedStepWaiters_;
    std::vector<TaskRef> candidates_; // reused by the passes
    std::uint64_t startsIssued_ = 0;
    std::size_t finishedSinceSweep_ = 0;
    int passDepth_ = 0;
};

} // namespace engine
