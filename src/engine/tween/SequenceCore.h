#pragma once

#include "engine/tween/TweenCore.h"

#include <memory>
#include <vector>

namespace engine {

// Tweens, pauses and callbacks laid out on one timeline that plays, loops and dies as one. Parts
// are added before the sequence starts; a tween joins only while it is fresh (not yet started, in
// no other sequence). Parts that overlap apply in the order they were added, backwards when the
// sequence plays backwards. Yoyo loops run the timeline backwards; incremental loops restart it.
class SequenceCore : public TweenCore {
public:
    SequenceCore();

    void Append(const std::shared_ptr<TweenCore>& tween);
    // Starts with the tween added last.
    void Join(const std::shared_ptr<TweenCore>& tween);
    void Insert(float at, const std::shared_ptr<TweenCore>& tween);
    void AppendInterval(float seconds);
    void AppendCallback(Callback callback);
    void InsertCallback(float at, Callback callback);

protected:
    void Apply(int loop, double timeInLoop, bool atEnd) override;
    void Rewind() override;
    void MarkKilled() override;

private:
    struct Entry {
        double at;
        std::shared_ptr<TweenCore> tween; // or, when empty, a callback
        Callback callback;
    };

    bool Accepts(const std::shared_ptr<TweenCore>& tween);
    bool AcceptsParts() const;
    void Add(double at, const std::shared_ptr<TweenCore>& tween);
    // Plays the parts between two times of one pass over the timeline. A `from` below 0 marks a
    // fresh pass, so that what sits at 0 happens too.
    void Move(double from, double to);
    void Visit(TweenCore& part, double localTime);
    void RewindParts();

    std::vector<Entry> entries_;
    double lastStart_ = 0.0;
    double lastTime_ = -1.0;
    int lastLoop_ = 0;
};

} // namespace engine
