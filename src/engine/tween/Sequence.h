#pragma once

#include "engine/tween/SequenceCore.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

#include <memory>

namespace engine {

// A weak handle to a sequence: tweens, pauses and callbacks on one timeline (see SequenceCore).
//
//     Tweens::NewSequence()
//         .Append(Tweens::Scale(star, 2.0f, 0.3f).SetEase(Ease::Linear))
//         .Append(Tweens::Scale(star, 1.0f, 0.15f).SetEase(Ease::Linear))
//         .AppendCallback([this] { PlayStarEffect(); });
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(const std::shared_ptr<SequenceCore>& core) : TweenHandle(core) {}

    // At the current end of the sequence.
    template <class Part>
    Sequence& Append(const TweenHandle<Part>& tween)
    {
        if (auto core = Core()) core->Append(tween.Lock());
        return *this;
    }
    // Together with the tween added last.
    template <class Part>
    Sequence& Join(const TweenHandle<Part>& tween)
    {
        if (auto core = Core()) core->Join(tween.Lock());
        return *this;
    }
    // At `seconds` from the start of the sequence, whatever else runs then.
    template <class Part>
    Sequence& Insert(float seconds, const TweenHandle<Part>& tween)
    {
        if (auto core = Core()) core->Insert(seconds, tween.Lock());
        return *this;
    }
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(TweenCore::Callback callback);
    Sequence& InsertCallback(float seconds, TweenCore::Callback callback);

    operator Tween() const { return Tween(weak()); }

private:
    std::shared_ptr<SequenceCore> Core() const;
};

} // namespace engine
