#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenMath.h"

#include <concepts>
#include <functional>

namespace engine {

// The kinds of value a tween can animate.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vector2> || std::same_as<T, Vector3> ||
                     std::same_as<T, Color> || std::same_as<T, Quaternion>;

// A tween of one value reached through a getter and a setter. The start is read when the delay is
// over, so whatever was set in the meantime is where it starts from. Rotations take the shorter arc.
template <TweenValue T>
class ValueTweenCore : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTweenCore(Getter getter, Setter setter, const T& end, float duration, Object* target)
        : TweenCore(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end)
    {
        SetTarget(target);
    }

    void From() override
    {
        if (started_ || startFixed_ || TargetLost()) return;
        const T current = getter_();
        start_ = relative_ ? TweenMath::Add(current, end_) : end_;
        end_ = current;
        startFixed_ = true;
        setter_(start_);
    }

protected:
    void Begin() override
    {
        if (startFixed_) return;
        start_ = getter_();
        if (relative_) end_ = TweenMath::Add(start_, end_);
    }

    void Apply(int loop, double timeInLoop, bool atEnd) override
    {
        if (TargetLost()) {
            MarkKilled();
            return;
        }
        float fraction = duration_ > 0.0 ? static_cast<float>(timeInLoop / duration_) : (atEnd ? 1.0f : 0.0f);
        if (PlaysBackward(loop)) fraction = 1.0f - fraction;
        const float eased = EaseAt(fraction);
        if (loopType_ == LoopType::Incremental && loop > 0) {
            const T change = TweenMath::Change(start_, end_);
            setter_(TweenMath::Interpolate(TweenMath::Offset(start_, change, loop), TweenMath::Offset(end_, change, loop),
                                           eased));
            return;
        }
        setter_(TweenMath::Interpolate(start_, end_, eased));
    }

    double Distance() const override { return TweenMath::Distance(start_, end_); }

private:
    Getter getter_;
    Setter setter_;
    T start_{};
    T end_;
    bool startFixed_ = false;
};

extern template class ValueTweenCore<float>;
extern template class ValueTweenCore<Vector2>;
extern template class ValueTweenCore<Vector3>;
extern template class ValueTweenCore<Color>;
extern template class ValueTweenCore<Quaternion>;

} // namespace engine
