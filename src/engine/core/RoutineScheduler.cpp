/*
 * Runs coroutines across frames by filing each suspended one under what it waits for. Start takes
 * over the coroutine and runs its first segment; at a wait, the awaiter writes the details into
 * the task, and Resume, once control is back, files it through Enqueue. The three passes move
 * filed tasks into candidates_, and ResumeDue resumes those that are due. tasks_ keeps each
 * started routine until Sweep, which is held back while passDepth_ shows that a pass or a first
 * segment is still running.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

// A nested routine jumps straight back into the one awaiting it; a root marks its task finished
// and returns control to Resume. The frame stays suspended rather than destroyed, because its
// stored exception is still to be read from the promise.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> handle) noexcept
{
    auto& promise = handle.promise();
    if (promise.continuation) return promise.continuation;
    if (promise.task) promise.task->finished = true;
    return std::noop_coroutine();
}

void WaitAwaiter::await_suspend(Routine::Handle handle)
{
    RoutineTask* task = handle.promise().task;
    // The innermost frame is the one to resume; its parents follow through their continuations.
    task->leaf = handle;
    task->wait = kind;
    task->suspendFrame = Time::frameCount();
    task->condition = std::move(condition);
    if (kind == RoutineWait::ScaledSeconds) task->resumeAt = Time::time() + seconds;
    if (kind == RoutineWait::RealtimeSeconds) task->resumeAt = Time::unscaledTime() + seconds;
}

bool RoutineHandle::isRunning() const
{
    const auto task = task_.lock();
    return task && !task->done && !task->finished && !task->stopped;
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Behaviour& owner, std::string name, Routine routine)
{
    auto task = std::make_shared<RoutineTask>();
    // Lets StopAll return without a search for behaviours that never started a routine.
    owner.startedRoutines_ = true;
    task->owner = &owner;
    task->name = std::move(name);
    task->root = routine.Release();
    if (!task->root) return {};
    task->root.promise().task = task.get();
    task->leaf = task->root;
    task->order = ++startsIssued_;
    // Listed before it first runs, so that the first segment can already be counted, or stop
    // itself by name.
    tasks_.push_back(task);
    // The first segment runs before StartRoutine returns.
    ++passDepth_;
    Resume(task);
    --passDepth_;
    if (passDepth_ == 0) Sweep();
    return RoutineHandle(task);
}

void RoutineScheduler::Resume(const TaskRef& held)
{
    RoutineTask& task = *held;
    // Cleared first, so that a suspension which did not come from a WaitAwaiter reaches Enqueue as
    // None instead of repeating the last wait.
    task.wait = RoutineWait::None;
    task.condition = nullptr;
    task.running = true;
    task.leaf.resume();
    task.running = false;
    // Tested before stopped, so a routine that stops itself and then fails on its way to the end
    // still gets its error logged. Errors of nested routines arrive here too, unless caught, as
    // awaiting them rethrows into the parent.
    if (task.finished) {
        if (auto error = task.root.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& failure) {
                Log::Error("Routine '{}' on '{}' failed: {}", task.name, task.owner->gameObject().name(),
                           failure.what());
            } catch (...) {
                Log::Error("Routine '{}' on '{}' failed", task.name, task.owner->gameObject().name());
            }
        }
        Finish(task);
    } else if (task.stopped) {
        Finish(task);
    } else {
        Enqueue(held);
    }
}

void RoutineScheduler::Enqueue(const TaskRef& task)
{
    switch (task->wait) {
    case RoutineWait::ScaledSeconds:
        scaledTimers_.push_back({task->resumeAt, task});
        std::push_heap(scaledTimers_.begin(), scaledTimers_.end(), Later);
        break;
    case RoutineWait::RealtimeSeconds:
        realtimeTimers_.push_back({task->resumeAt, task});
        std::push_heap(realtimeTimers_.begin(), realtimeTimers_.end(), Later);
        break;
    case RoutineWait::NextFrame:
    case RoutineWait::Until: frameWaiters_.push_back(task); break;
    case RoutineWait::EndOfFrame: endOfFrameWaiters_.push_back(task); break;
    case RoutineWait::FixedStep: fixedStepWaiters_.push_back(task); break;
    // Such a task is in no waiting list but remains in tasks_, so it counts as running until it is
    // stopped.
    case RoutineWait::None: break; // awaited something the engine does not resume
    }
}

void RoutineScheduler::Finish(RoutineTask& task)
{
    if (task.done) return;
    // Set before the frame is destroyed: destructors of its locals may ask for a stop again, and
    // that request must find nothing left to do.
    task.done = true;
    ++finishedSinceSweep_;
    // The condition may hold things that live in the frames; let it go while they still exist.
    task.condition = nullptr;
    if (task.root) task.root.destroy();
    task.root = {};
    task.leaf = {};
}

void RoutineScheduler::RequestStop(RoutineTask& task)
{
    if (task.done) return;
    task.stopped = true;
    // A routine that stops itself runs on to its next wait; its frame goes once it has left the stack.
    if (!task.running) Finish(task);
}

void RoutineScheduler::Stop(const Behaviour& owner, std::string_view name)
{
    for (auto& task : tasks_)
        if (task->owner == &owner && task->name == name) RequestStop(*task);
    if (passDepth_ == 0) Sweep();
}

void RoutineScheduler::Stop(const RoutineHandle& handle)
{
    // A handle whose task has already been swept away no longer locks, so stopping it does
    // nothing.
    if (auto task = handle.task_.lock()) RequestStop(*task);
    if (passDepth_ == 0) Sweep();
}

void RoutineScheduler::StopAll(const Behaviour& owner)
{
    if (!owner.startedRoutines_) return;
    for (auto& task : tasks_)
        if (task->owner == &owner) RequestStop(*task);
    if (passDepth_ == 0) Sweep();
}

void RoutineScheduler::StopEverything()
{
    for (auto& task : tasks_) RequestStop(*task);
    if (passDepth_ == 0) Sweep();
}

int RoutineScheduler::CountRunning(const Behaviour& owner, std::string_view name) const
{
    return static_cast<int>(std::count_if(tasks_.begin(), tasks_.end(), [&](const auto& task) {
        return task->owner == &owner && task->name == name && !task->done && !task->stopped && !task->finished;
    }));
}

template <class Due>
void RoutineScheduler::ResumeDue(std::vector<TaskRef>& candidates, const Due& due)
{
    ++passDepth_;
    // Candidates come out of two heaps and a list, ordered by time or by when they were filed, so
    // the starting order has to be restored.
    std::sort(candidates.begin(), candidates.end(),
              [](const TaskRef& a, const TaskRef& b) { return a->order < b->order; });
    // Routines filed during the pass (started, or resumed and waiting again) wait for the next one.
    for (TaskRef& task : candidates) {
        // Checked at each turn, because a routine resumed earlier in this pass may have stopped
        // this one.
        if (task->done || task->stopped || task->finished) continue;
        if (due(*task)) Resume(task);
        else Enqueue(task);
    }
    candidates.clear();
    --passDepth_;
    if (passDepth_ == 0) Sweep();
}

void RoutineScheduler::ResumeFrameWaits()
{
    const auto takeDueTimers = [this](std::vector<Timer>& timers, double now) {
        // pop_heap moves the earliest timer to the back, where it can be taken off; the loop ends
        // at the first one still in the future.
        while (!timers.empty() && timers.front().at <= now) {
            std::pop_heap(timers.begin(), timers.end(), Later);
            candidates_.push_back(std::move(timers.back().task));
            timers.pop_back();
        }
    };
    takeDueTimers(scaledTimers_, Time::time());
    takeDueTimers(realtimeTimers_, Time::unscaledTime());
    for (TaskRef& task : frameWaiters_) candidates_.push_back(std::move(task));
    frameWaiters_.clear();
    if (candidates_.empty()) return;
    // A wait that began in this frame (by a routine started during Update) ends in a later one.
    ResumeDue(candidates_, [](const RoutineTask& task) {
        // A Wait(0) begun during Update of frame 10 is due at once, but 10 >= 10 sends it back to
        // its heap, and it resumes in frame 11.
        if (task.suspendFrame >= Time::frameCount()) return false;
        return task.wait != RoutineWait::Until || !task.condition || task.condition();
    });
}

void RoutineScheduler::ResumeEndOfFrameWaits()
{
    if (endOfFrameWaiters_.empty()) return;
    // The swap leaves an empty list to file into, so a routine that loops on EndOfFrame runs once
    // per pass instead of endlessly.
    candidates_.swap(endOfFrameWaiters_);
    ResumeDue(candidates_, [](const RoutineTask&) { return true; });
}

void RoutineScheduler::ResumeFixedStepWaits()
{
    if (fixedStepWaiters_.empty()) return;
    candidates_.swap(fixedStepWaiters_);
    // No frame test here: a routine looping on FixedStep resumes once for each step, even with
    // several steps in one frame.
    ResumeDue(candidates_, [](const RoutineTask&) { return true; });
}

void RoutineScheduler::Sweep()
{
    if (finishedSinceSweep_ == 0) return;
    const auto finished = [](const TaskRef& task) { return task->done; };
    std::erase_if(tasks_, finished);
    finishedSinceSweep_ = 0;
    // Stopped routines wait out their timers; objects stopped and started again over and over
    // must not pile them up.
    for (std::vector<Timer>* timers : {&scaledTimers_, &realtimeTimers_}) {
        // Cleans up only when stale timers may dominate: with 10 tasks left, up to 36 timers are
        // tolerated. Their coroutine frames are already gone, so only the small task records
        // linger.
        if (timers->size() <= 2 * tasks_.size() + 16) continue;
        std::erase_if(*timers, [](const Timer& timer) { return timer.task->done; });
        // Erasing from the middle breaks the heap order that push_heap and pop_heap depend on.
        std::make_heap(timers->begin(), timers->end(), Later);
    }
}

} // namespace engine
