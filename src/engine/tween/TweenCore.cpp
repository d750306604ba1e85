/*
 * Runs one tween's clock. Advance spends the delay, EnsureStarted lets the subclass capture its
 * start once, and Render turns playing time into a loop and a time within it, has Apply show them
 * and then fires the callbacks. position_ leaves out the delay and runs on across loops. Render
 * and ResetClock raise jumps_, so code that has just run a callback can tell that the tween was
 * moved meanwhile and stop. A tween inside a sequence is rendered by its parent and refuses to be
 * paused, restarted or killed on its own.
 */
#include "engine/tween/TweenCore.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace engine {

namespace {
// Frame times are floats: sixty of them make one second only to within about this, and a tween
// of one second must still end on the sixtieth frame.
constexpr double kTimeEpsilon = 1e-5;
} // namespace

TweenCore::TweenCore(float duration) : duration_(std::max(0.0, static_cast<double>(duration))) {}

TweenCore::~TweenCore() = default;

void TweenCore::SetEase(Ease ease)
{
    ease_ = ease;
    curve_ = nullptr;
}

void TweenCore::SetEase(EaseCurve curve) { curve_ = std::move(curve); }

void TweenCore::SetDelay(float seconds)
{
    if (parent_) return;
    delay_ = std::max(0.0, static_cast<double>(seconds));
}

void TweenCore::SetLoops(int loops, LoopType type)
{
    if (parent_) return;
    // A negative count means endless and is stored as -1; 0 becomes 1.
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
}

void TweenCore::SetSpeedBased(bool speedBased)
{
    if (parent_ || started_) return;
    speedBased_ = speedBased;
}

void TweenCore::SetTarget(Object* target)
{
    target_ = Ref<Object>(target);
    hasTarget_ = target != nullptr;
}

void TweenCore::Pause()
{
    if (!parent_) paused_ = true;
}

void TweenCore::Play()
{
    if (!parent_) paused_ = false;
}

// Goes back to the values captured at the first start: started_ stays set, so Begin does not run
// again, but the delay and the start callback do.
void TweenCore::Restart()
{
    if (killed_ || parent_) return;
    Rewind();
    delayElapsed_ = 0.0;
    paused_ = false;
}

void TweenCore::Complete()
{
    if (killed_ || parent_ || completed_) return;
    if (TargetLost()) {
        MarkKilled();
        return;
    }
    delayElapsed_ = delay_;
    if (!EnsureStarted()) return;
    // An endless tween ends with its current loop: at duration 2 with 3 loops done, it jumps to 8.
    Render(loops_ < 0 ? (completedLoops_ + 1) * duration_ : TotalDuration(), true);
    // The complete callback may have restarted the tween, which clears completed_ and keeps it
    // alive.
    if (completed_ && autoKill_) MarkKilled();
}

void TweenCore::Kill(bool complete)
{
    if (killed_ || parent_) return;
    if (complete) Complete();
    MarkKilled();
}

bool TweenCore::IsPlaying() const
{
    if (killed_ || completed_ || paused_) return false;
    return parent_ ? parent_->IsPlaying() : true;
}

bool TweenCore::IsBoundTo(const Object& object) const
{
    const Object* bound = target_.get();
    if (!bound) return false;
    if (bound == &object) return true;
    // A tween bound to a component also counts as bound to its game object, but not the other way
    // round.
    const auto* component = dynamic_cast<const Component*>(bound);
    return component && static_cast<const Object*>(&component->gameObject()) == &object;
}

void TweenCore::Advance(float deltaTime)
{
    if (killed_ || paused_ || completed_ || !(deltaTime > 0.0f)) return;
    if (TargetLost()) {
        MarkKilled();
        return;
    }
    double step = deltaTime;
    if (delayElapsed_ < delay_) {
        // With a delay of 0.1, 0.09 elapsed and a step of 0.03, playing begins this frame with
        // 0.02.
        delayElapsed_ += step;
        if (delayElapsed_ < delay_ - kTimeEpsilon) return;
        // What is left of this frame after the delay already counts as playing time.
        step = std::max(0.0, delayElapsed_ - delay_);
        delayElapsed_ = delay_;
    }
    const unsigned jump = jumps_;
    if (!EnsureStarted() || !StillAt(jump)) return;
    Render(position_ + step, false);
    if (completed_ && autoKill_ && !killed_) MarkKilled();
}

bool TweenCore::EnsureStarted()
{
    if (TargetLost()) {
        MarkKilled();
        return false;
    }
    if (!started_) {
        started_ = true;
        Begin();
        if (killed_) return false;
        // Until now duration_ held the speed, and the distance is known only after Begin: speed 4
        // over 10 units gives 2.5 seconds, speed 0 a tween of no length.
        if (speedBased_) {
            const double speed = duration_;
            duration_ = speed > 0.0 ? Distance() / speed : 0.0;
        }
    }
    if (!startFired_) {
        startFired_ = true;
        Fire(onStart_);
    }
    return !killed_;
}

double TweenCore::TotalDuration() const
{
    return loops_ < 0 ? std::numeric_limits<double>::infinity() : duration_ * loops_;
}

void TweenCore::Render(double position, bool forceEnd)
{
    const bool finite = loops_ >= 0;
    const double total = TotalDuration();
    position = std::max(position, 0.0);
    if (finite && position >= total - kTimeEpsilon) position = total;
    // A tween of no length has run as soon as it is shown.
    const bool atEnd = forceEnd || duration_ <= 0.0 || (finite && position >= total);

    int loopsDone = 0;
    // Avoids dividing by zero: finite loops all count at once, an endless tween counts one and
    // completes.
    if (duration_ <= 0.0) {
        loopsDone = finite ? loops_ : completedLoops_ + 1;
    } else {
        loopsDone = static_cast<int>(std::floor((position + kTimeEpsilon) / duration_));
        if (finite) loopsDone = std::min(loopsDone, loops_);
    }
    const int loopsBefore = completedLoops_;
    const unsigned jump = ++jumps_;
    position_ = position;
    completedLoops_ = loopsDone;
    rendered_ = true;
    // A sequence playing backwards can take a part off its end again; reaching the end anew then
    // fires onComplete_ once more.
    if (!atEnd) completed_ = false;

    // The end belongs to the last loop: with duration 1 and 3 loops, position 3 shows loop 2 at
    // time 1, while 2.5 shows loop 2 at 0.5.
    const int loop = atEnd ? std::max(loopsDone - 1, 0) : loopsDone;
    const double timeInLoop = atEnd ? duration_ : std::clamp(position - loopsDone * duration_, 0.0, duration_);
    Apply(loop, timeInLoop, atEnd);
    if (!StillAt(jump)) return;

    Fire(onUpdate_);
    // Going from 0.9 to 3.2 at duration 1 fires three times; moving backwards fires none.
    for (int i = loopsBefore; i < loopsDone && StillAt(jump); ++i) Fire(onStepComplete_);
    if (!StillAt(jump) || !atEnd || completed_) return;
    // Set before the callback, so that OnComplete may restart the tween.
    completed_ = true;
    Fire(onComplete_);
}

void TweenCore::Rewind()
{
    // Applied directly rather than through Render, so this tween's callbacks stay silent; one that
    // was never shown leaves its target untouched.
    if (rendered_ && !killed_) Apply(0, 0.0, false);
    ResetClock();
}

void TweenCore::ResetClock()
{
    ++jumps_;
    position_ = 0.0;
    completedLoops_ = 0;
    completed_ = false;
    startFired_ = false;
    rendered_ = false;
}

float TweenCore::EaseAt(float fraction) const { return curve_ ? curve_(fraction) : Easing::Evaluate(ease_, fraction); }

void TweenCore::Fire(const Callback& callback)
{
    if (!callback) return;
    // A copy, since the callback may replace itself on this tween.
    const Callback call = callback;
    try {
        call();
    } catch (const std::exception& failure) {
        Log::Error("A tween callback failed: {}", failure.what());
    } catch (...) {
        Log::Error("A tween callback failed");
    }
}

} // namespace engine
