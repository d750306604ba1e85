#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"

#include <functional>
#include <string>

namespace engine {

// What a tween does when it has more than one loop: start over, play back and forth, or carry on
// from where the last loop ended (each loop adds the whole change once more).
enum class LoopType { Restart, Yoyo, Incremental };

class SequenceCore;

// The clock and the life of one tween or sequence: delay, loops, easing, callbacks and the states
// between creation and death. Game code never holds it: handles (Tween, Sequence) refer to it
// weakly, and the TweenManager, or the sequence it has joined, owns it. Derived classes say what
// one moment of the timeline looks like.
//
// The timeline: a delay, then `loops` loops of `duration` seconds each. Callbacks come in this
// order: OnStart once the delay is over, OnUpdate after every change of value, OnStepComplete at
// the end of every loop, OnComplete at the end of the last.
//
// A tween inside a sequence is driven by the sequence: its timing is fixed when it joins, and it
// can't be paused, restarted, completed or killed on its own.
class TweenCore {
public:
    using Callback = std::function<void()>;
    using EaseCurve = std::function<float(float)>;

    explicit TweenCore(float duration);
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    void SetEase(Ease ease);
    // A curve of our own: progress 0..1 in, shaped progress out (1 is the end value).
    void SetEase(EaseCurve curve);
    void SetDelay(float seconds);
    // `loops` -1 repeats forever; 0 is taken as 1.
    void SetLoops(int loops, LoopType type);
    // The end value becomes an offset from the value at the start.
    void SetRelative(bool relative) { relative_ = relative; }
    // Plays from the end value to the current one instead, jumping to the end value at once.
    virtual void From() {}
    void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; }
    void SetAutoKill(bool autoKill) { autoKill_ = autoKill; }
    // The duration given at creation is read as units (or degrees) per second; the duration
    // follows from the distance once the start is known.
    void SetSpeedBased(bool speedBased);
    void SetId(std::string id) { id_ = std::move(id); }
    // Binds the tween to an object: once the object is destroyed, the tween dies without a word.
    void SetTarget(Object* target);
    void SetOnStart(Callback callback) { onStart_ = std::move(callback); }
    void SetOnUpdate(Callback callback) { onUpdate_ = std::move(callback); }
    void SetOnStepComplete(Callback callback) { onStepComplete_ = std::move(callback); }
    void SetOnComplete(Callback callback) { onComplete_ = std::move(callback); }

    void Pause();
    void Play();
    // Back to the start, delay included, and playing.
    void Restart();
    // Jumps to the end and fires OnComplete; an endless tween ends after its current loop.
    void Complete();
    void Kill(bool complete = false);

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const;
    bool IsComplete() const { return completed_; }
    // Seconds played since the delay ended, over all loops.
    float Elapsed() const { return static_cast<float>(position_); }
    float Duration() const { return static_cast<float>(duration_); }
    float Delay() const { return static_cast<float>(delay_); }
    int Loops() const { return loops_; }
    int CompletedLoops() const { return completedLoops_; }
    bool IgnoresTimeScale() const { return ignoreTimeScale_; }
    bool IsNested() const { return parent_ != nullptr; }
    const std::string& Id() const { return id_; }
    // Bound to `object`, or to a component of the game object `object`.
    bool IsBoundTo(const Object& object) const;

    // One frame's worth of time, for a tween that is not inside a sequence (the TweenManager's).
    void Advance(float deltaTime);

protected:
    friend class SequenceCore;

    // Takes what the tween starts from: called once, when the delay is over.
    virtual void Begin() {}
    // Shows the tween at `timeInLoop` seconds into loop `loop` (counted from 0); `atEnd` tells a
    // tween of no length whether it has run.
    virtual void Apply(int loop, double timeInLoop, bool atEnd) = 0;
    // The distance a speed-based tween covers, known once it has begun.
    virtual double Distance() const { return 0.0; }
    // Shows the start again and forgets the playing state, without callbacks.
    virtual void Rewind();
    virtual void MarkKilled() { killed_ = true; }

    // Begins on first call and fires OnStart when due; false when the tween died doing so.
    bool EnsureStarted();
    // Moves the playhead to `position` seconds after the delay, shows it and fires what it passed.
    // `forceEnd` ends an endless tween.
    void Render(double position, bool forceEnd);
    void ResetClock();
    double TotalDuration() const;
    // The delay and every loop: what the tween takes up in a sequence.
    double Span() const { return delay_ + TotalDuration(); }
    float EaseAt(float fraction) const;
    bool PlaysBackward(int loop) const { return loopType_ == LoopType::Yoyo && loop % 2 == 1; }
    bool TargetLost() const { return hasTarget_ && !target_; }
    void Fire(const Callback& callback);
    // Whether the tween is still where `jump` found it: alive, and not moved by a callback since.
    bool StillAt(unsigned jump) const { return !killed_ && jumps_ == jump; }

    double duration_;
    double delay_ = 0.0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool relative_ = false;
    bool started_ = false;
    bool killed_ = false;
    // Counts the moves of the playhead. A callback may complete, restart or rewind the tween that
    // fired it; whatever was under way then stops instead of carrying on with what it knew before.
    unsigned jumps_ = 0;

private:
    // Interface motion, most of what gets tweened, looks best settling softly.
    Ease ease_ = Ease::OutQuad;
    EaseCurve curve_;
    bool ignoreTimeScale_ = false;
    bool autoKill_ = true;
    bool speedBased_ = false;
    std::string id_;
    Ref<Object> target_;
    bool hasTarget_ = false;
    Callback onStart_;
    Callback onUpdate_;
    Callback onStepComplete_;
    Callback onComplete_;

    double delayElapsed_ = 0.0;
    double position_ = 0.0;
    int completedLoops_ = 0;
    bool startFired_ = false;
    bool rendered_ = false;
    bool completed_ = false;
    bool paused_ = false;
    // The sequence that owns this one; valid while this tween is alive, since the sequence kills
    // its parts when it dies.
    SequenceCore* parent_ = nullptr;
};

} // namespace engine
