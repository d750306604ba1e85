#include "engine/core/RoutineScheduler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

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
    task->owner = &owner;
    task->name = std::move(name);
    task->root = routine.Release();
    if (!task->root) return {};
    task->root.promise().task = task.get();
    task->leaf = task->root;
    tasks_.push_back(task);
    // The first segment runs before StartRoutine returns.
    ++passDepth_;
    Resume(*task);
    --passDepth_;
    if (passDepth_ == 0) Sweep();
    return RoutineHandle(task);
}

void RoutineScheduler::Resume(RoutineTask& task)
{
    task.wait = RoutineWait::None;
    task.condition = nullptr;
    task.running = true;
    task.leaf.resume();
    task.running = false;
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
    }
}

void RoutineScheduler::Finish(RoutineTask& task)
{
    if (task.done) return;
    task.done = true;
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
    if (auto task = handle.task_.lock()) RequestStop(*task);
    if (passDepth_ == 0) Sweep();
}

void RoutineScheduler::StopAll(const Behaviour& owner)
{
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

void RoutineScheduler::ResumeWhere(bool (*due)(const RoutineTask&))
{
    ++passDepth_;
    // Routines started during this pass have run their first segment already; they wait for the next.
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const RoutineTask& waiting = *tasks_[i];
        if (waiting.done || waiting.stopped || waiting.running || waiting.finished || !due(waiting)) continue;
        // Hold the task: a resumed routine may start others and grow the list.
        const std::shared_ptr<RoutineTask> task = tasks_[i];
        Resume(*task);
    }
    --passDepth_;
    if (passDepth_ == 0) Sweep();
}

void RoutineScheduler::ResumeFrameWaits()
{
    ResumeWhere([](const RoutineTask& task) {
        if (task.suspendFrame >= Time::frameCount()) return false;
        switch (task.wait) {
        case RoutineWait::ScaledSeconds: return Time::time() >= task.resumeAt;
        case RoutineWait::RealtimeSeconds: return Time::unscaledTime() >= task.resumeAt;
        case RoutineWait::NextFrame: return true;
        case RoutineWait::Until: return !task.condition || task.condition();
        default: return false;
        }
    });
}

void RoutineScheduler::ResumeEndOfFrameWaits()
{
    ResumeWhere([](const RoutineTask& task) { return task.wait == RoutineWait::EndOfFrame; });
}

void RoutineScheduler::ResumeFixedStepWaits()
{
    ResumeWhere([](const RoutineTask& task) { return task.wait == RoutineWait::FixedStep; });
}

void RoutineScheduler::Sweep()
{
    std::erase_if(tasks_, [](const auto& task) { return task->done; });
}

} // namespace engine
