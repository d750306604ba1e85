/*
 * Runs tweens and callbacks along one timeline with a playhead, lastTime_ within loop lastLoop_.
 * Adding parts stretches duration_ until the sequence starts. Apply then turns time into a
 * playhead position, plays passed loops to their ends and hands the stretch to Move, which fires
 * the callbacks in it and lets Visit show the tweens at their local times. Callbacks can restart
 * or complete the sequence midway, so these loops check jumps_ through StillAt and stop once a
 * newer run has taken over.
 */
#include "engine/tween/SequenceCore.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

SequenceCore::SequenceCore() : TweenCore(0.0f)
{
    // The parts have eases of their own; the timeline itself runs evenly unless asked otherwise.
    SetEase(Ease::Linear);
}

bool SequenceCore::AcceptsParts() const
{
    if (killed_) return false;
    if (started_) {
        Log::Error("A sequence takes no new parts once it has started");
        return false;
    }
    return true;
}

bool SequenceCore::Accepts(const std::shared_ptr<TweenCore>& tween)
{
    if (!tween || !tween->IsActive() || !AcceptsParts()) return false;
    // Walks up through the parents too: if A is part of B, adding B to A would close a circle.
    for (const TweenCore* owner = this; owner; owner = owner->parent_) {
        if (owner == tween.get()) {
            Log::Error("A sequence can't contain itself");
            return false;
        }
    }
    if (tween->parent_ || tween->started_) {
        Log::Error("Only a fresh tween can join a sequence: this one has started or belongs to another");
        return false;
    }
    if (tween->loops_ < 0) {
        Log::Error("A tween with endless loops can't be part of a sequence; it plays its loop once");
        tween->loops_ = 1;
    }
    if (tween->speedBased_) {
        Log::Error("A speed-based tween can't be part of a sequence; its speed is taken as its duration");
        tween->speedBased_ = false;
    }
    // From here on the tween ignores its own SetDelay, SetLoops, Pause, Restart and Kill; the
    // sequence drives it.
    tween->parent_ = this;
    return true;
}

void SequenceCore::Add(double at, const std::shared_ptr<TweenCore>& tween)
{
    if (!Accepts(tween)) return;
    at = std::max(at, 0.0);
    entries_.push_back({at, tween, nullptr});
    lastStart_ = at;
    // With duration 2, a tween inserted at 1 with a span of 3 extends the timeline to 4; a
    // following Join starts at 1, an Append at 4.
    duration_ = std::max(duration_, at + tween->Span());
}

void SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) { Add(duration_, tween); }

void SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) { Add(lastStart_, tween); }

void SequenceCore::Insert(float at, const std::shared_ptr<TweenCore>& tween) { Add(at, tween); }

void SequenceCore::AppendInterval(float seconds)
{
    // lastStart_ stays, so a Join after a pause still starts with the last tween, not after the
    // pause.
    if (AcceptsParts()) duration_ += std::max(0.0, static_cast<double>(seconds));
}

void SequenceCore::AppendCallback(Callback callback)
{
    if (AcceptsParts()) entries_.push_back({duration_, nullptr, std::move(callback)});
}

void SequenceCore::InsertCallback(float at, Callback callback)
{
    if (!AcceptsParts()) return;
    const double time = std::max(0.0, static_cast<double>(at));
    entries_.push_back({time, nullptr, std::move(callback)});
    duration_ = std::max(duration_, time);
}

void SequenceCore::Apply(int loop, double timeInLoop, bool atEnd)
{
    const double length = duration_;
    float fraction = length > 0.0 ? static_cast<float>(timeInLoop / length) : (atEnd ? 1.0f : 0.0f);
    if (PlaysBackward(loop)) fraction = 1.0f - fraction;
    // Clamped because an overshooting ease would carry the playhead off the timeline.
    const double time = std::clamp(static_cast<double>(EaseAt(fraction)) * length, 0.0, length);

    const unsigned jump = jumps_;
    // Loops passed since the last frame are played out to their ends first.
    for (; lastLoop_ < loop; ++lastLoop_) {
        const bool backward = PlaysBackward(lastLoop_);
        // With a length of 2, going from 1.8 in loop 0 to 0.3 in loop 1 plays 1.8 to 2 here; an
        // evenly eased yoyo then runs from 2 back to 1.7, while other types rewind and play from
        // -1 to 0.3.
        Move(lastTime_, backward ? 0.0 : length);
        if (!StillAt(jump)) return;
        if (loopType_ == LoopType::Yoyo) {
            lastTime_ = backward ? 0.0 : length;
        } else {
            RewindParts();
            lastTime_ = -1.0;
        }
    }
    Move(lastTime_, time);
    if (StillAt(jump)) lastTime_ = time;
}

void SequenceCore::Move(double from, double to)
{
    // Entries never change once the sequence has started, so indices stay valid through callbacks.
    const unsigned jump = jumps_;
    const bool forward = to >= from;
    for (std::size_t step = 0; step < entries_.size() && StillAt(jump); ++step) {
        Entry& entry = entries_[forward ? step : entries_.size() - 1 - step];
        if (entry.tween) {
            // The starting time is left out and the arrival time included, so a callback at 1
            // fires going from 0.5 to 1 and not again from 1 to 1.5, nor twice at a yoyo's turning
            // point.
            Visit(*entry.tween, to - entry.at);
        } else if (forward ? (entry.at > from && entry.at <= to) : (entry.at >= to && entry.at < from)) {
            // A callback that moves the sequence on starts from here, past itself.
            lastTime_ = entry.at;
            Fire(entry.callback);
        }
    }
}

void SequenceCore::Visit(TweenCore& part, double localTime)
{
    if (part.killed_) return;
    if (localTime < part.delay_) {
        // Before the part begins: it shows its start, if it has ever shown anything.
        if (part.rendered_) part.Rewind();
        return;
    }
    if (!part.EnsureStarted()) return;
    // A part the playhead has passed is held at its end, and one jumped over entirely is still
    // shown there.
    const double position = std::min(localTime - part.delay_, part.TotalDuration());
    // Without this a finished part would fire its update callback on every visit.
    if (part.rendered_ && position == part.position_) return;
    part.Render(position, false);
}

void SequenceCore::RewindParts()
{
    // Last to first, so that parts sharing a value leave it as the earliest one starts it.
    for (std::size_t i = entries_.size(); i-- > 0;)
        if (entries_[i].tween && !entries_[i].tween->killed_) entries_[i].tween->Rewind();
}

void SequenceCore::Rewind()
{
    RewindParts();
    lastTime_ = -1.0;
    lastLoop_ = 0;
    ResetClock();
}

// The entries stay in place, since Move may still be looping over them when a callback kills the
// sequence.
void SequenceCore::MarkKilled()
{
    killed_ = true;
    for (Entry& entry : entries_)
        if (entry.tween) entry.tween->MarkKilled();
}

} // namespace engine
