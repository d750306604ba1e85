#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

struct RoutineTask;

// A routine: a coroutine that a behaviour runs over several frames with StartRoutine. Its first
// segment runs at once; each `co_await` of a wait hands control back to the engine until the wait
// is over. Awaiting another Routine runs it as part of this one and resumes when it has finished.
//
//     Routine Reload() { reloading = true; co_await Wait(reloadTime); reloading = false; }
//     StartRoutine("Reload", Reload());
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> handle) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine()
    {
        if (handle_) handle_.destroy();
    }

    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> parent) noexcept
        {
            child.promise().task = parent.promise().task;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const
        {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

    // Hands the coroutine frame over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

enum class RoutineWait { None, ScaledSeconds, RealtimeSeconds, NextFrame, EndOfFrame, FixedStep, Until };

// What a routine awaits. Made by the functions below.
struct WaitAwaiter {
    RoutineWait kind = RoutineWait::None;
    double seconds = 0.0;
    std::function<bool()> condition;

    bool await_ready() const { return kind == RoutineWait::Until && (!condition || condition()); }
    void await_suspend(Routine::Handle handle);
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of scaled time have passed, never in the frame it was started.
inline WaitAwaiter Wait(float seconds) { return {RoutineWait::ScaledSeconds, seconds, {}}; }
// The same in unscaled time, so that it runs on while the game is paused or slowed.
inline WaitAwaiter WaitRealtime(float seconds) { return {RoutineWait::RealtimeSeconds, seconds, {}}; }
inline WaitAwaiter NextFrame() { return {RoutineWait::NextFrame, 0.0, {}}; }
// After the frame has been drawn, before objects marked for destruction go.
inline WaitAwaiter EndOfFrame() { return {RoutineWait::EndOfFrame, 0.0, {}}; }
// After the next physics step.
inline WaitAwaiter FixedStep() { return {RoutineWait::FixedStep, 0.0, {}}; }
// Goes on at once when the condition already holds, else in the first frame where it does.
inline WaitAwaiter Until(std::function<bool()> condition) { return {RoutineWait::Until, 0.0, std::move(condition)}; }

// Names a running routine; tests false once it has finished or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> task) : task_(std::move(task)) {}
    bool isRunning() const;
    explicit operator bool() const { return isRunning(); }

private:
    friend class RoutineScheduler;
    std::weak_ptr<RoutineTask> task_;
};

} // namespace engine
