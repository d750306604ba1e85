#pragma once

#include "engine/core/Subsystem.h"
#include "engine/tween/TweenCore.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Object;

// Owns the running tweens and sequences and advances them in the animation step of the frame,
// after the routines: by scaled time, or by unscaled time for those that ignore the time scale
// (windows that animate while the game is paused). Callbacks may create and kill tweens at any
// time: a tween made during the step starts moving on the next frame, and a killed one is let go
// once the step is over.
class TweenManager : public Subsystem {
public:
    // The manager of the current runtime, added to it on first use.
    static TweenManager& Current();

    void Add(std::shared_ptr<TweenCore> tween);

    // The tweens and sequences (not the parts of sequences) with that id, or bound to that object
    // or to a component of it. Each returns how many it killed.
    int Kill(std::string_view id, bool complete = false);
    int KillAll(const Object& target, bool complete = false);
    int KillEverything(bool complete = false);
    bool IsTweening(const Object& target) const;
    int ActiveCount() const;

    void AnimateStep(float deltaTime, float unscaledDeltaTime) override;

private:
    template <class Match>
    int KillMatching(const Match& match, bool complete);
    void Compact();

    std::vector<std::shared_ptr<TweenCore>> tweens_;
    // Made during the step; they join `tweens_` once it is over.
    std::vector<std::shared_ptr<TweenCore>> added_;
    bool stepping_ = false;
};

} // namespace engine
