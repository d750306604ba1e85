#pragma once

#include "engine/tween/TweenCore.h"

#include <memory>
#include <string>

namespace engine {

class Object;

// What every handle to a tween or sequence offers: chainable settings, the controls and the
// state. A handle is weak: once its tween has been killed, finished (with auto-kill, the default)
// or lost its target, every call does nothing and every query answers as for a dead tween, so a
// handle may be kept and used at any time.
//
//     Tweens::LocalMove(panel, Vector3(0, 40, 0), 0.3f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(Show);
template <class Self>
class TweenHandle {
public:
    Self& SetEase(Ease ease) { return Set([&](TweenCore& core) { core.SetEase(ease); }); }
    Self& SetEase(TweenCore::EaseCurve curve) { return Set([&](TweenCore& core) { core.SetEase(std::move(curve)); }); }
    Self& SetDelay(float seconds) { return Set([&](TweenCore& core) { core.SetDelay(seconds); }); }
    // `loops` -1 repeats forever.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart)
    {
        return Set([&](TweenCore& core) { core.SetLoops(loops, type); });
    }
    // Call before From(), which uses it.
    Self& SetRelative(bool relative = true) { return Set([&](TweenCore& core) { core.SetRelative(relative); }); }
    Self& From() { return Set([](TweenCore& core) { core.From(); }); }
    Self& SetIgnoreTimeScale(bool ignore = true) { return Set([&](TweenCore& core) { core.SetIgnoreTimeScale(ignore); }); }
    Self& SetAutoKill(bool autoKill) { return Set([&](TweenCore& core) { core.SetAutoKill(autoKill); }); }
    Self& SetSpeedBased(bool speedBased = true) { return Set([&](TweenCore& core) { core.SetSpeedBased(speedBased); }); }
    Self& SetId(std::string id) { return Set([&](TweenCore& core) { core.SetId(std::move(id)); }); }
    Self& SetTarget(Object* target) { return Set([&](TweenCore& core) { core.SetTarget(target); }); }
    Self& OnStart(TweenCore::Callback callback) { return Set([&](TweenCore& core) { core.SetOnStart(std::move(callback)); }); }
    Self& OnUpdate(TweenCore::Callback callback) { return Set([&](TweenCore& core) { core.SetOnUpdate(std::move(callback)); }); }
    Self& OnStepComplete(TweenCore::Callback callback)
    {
        return Set([&](TweenCore& core) { core.SetOnStepComplete(std::move(callback)); });
    }
    Self& OnComplete(TweenCore::Callback callback)
    {
        return Set([&](TweenCore& core) { core.SetOnComplete(std::move(callback)); });
    }

    Self& Pause() { return Set([](TweenCore& core) { core.Pause(); }); }
    Self& Play() { return Set([](TweenCore& core) { core.Play(); }); }
    void Restart() { Set([](TweenCore& core) { core.Restart(); }); }
    void Complete() { Set([](TweenCore& core) { core.Complete(); }); }
    void Kill(bool complete = false) { Set([&](TweenCore& core) { core.Kill(complete); }); }

    bool IsActive() const { return Lock() != nullptr; }
    bool IsPlaying() const { return Query(&TweenCore::IsPlaying, false); }
    bool IsComplete() const { return Query(&TweenCore::IsComplete, false); }
    float Elapsed() const { return Query(&TweenCore::Elapsed, 0.0f); }
    float Duration() const { return Query(&TweenCore::Duration, 0.0f); }
    int CompletedLoops() const { return Query(&TweenCore::CompletedLoops, 0); }

    // The tween while it is alive, else null; for engine code that builds on tweens.
    std::shared_ptr<TweenCore> Lock() const
    {
        std::shared_ptr<TweenCore> core = core_.lock();
        return core && core->IsActive() ? core : nullptr;
    }

protected:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenCore> core) : core_(std::move(core)) {}

    const std::weak_ptr<TweenCore>& weak() const { return core_; }

private:
    template <class Change>
    Self& Set(const Change& change)
    {
        // The lock keeps the tween alive through the call, even when a callback it fires kills it.
        if (std::shared_ptr<TweenCore> core = Lock()) change(*core);
        return static_cast<Self&>(*this);
    }
    template <class Result>
    Result Query(Result (TweenCore::*read)() const, Result whenDead) const
    {
        const std::shared_ptr<TweenCore> core = Lock();
        return core ? ((*core).*read)() : whenDead;
    }

    std::weak_ptr<TweenCore> core_;
};

} // namespace engine
