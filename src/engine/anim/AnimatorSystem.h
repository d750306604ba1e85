#pragma once

#include "engine/core/Subsystem.h"

#include <vector>

namespace engine {

class Animator;

// Steps every enabled animator once a frame, after Update and the routines.
class AnimatorSystem : public Subsystem {
public:
    void Add(Animator& animator);
    void Remove(Animator& animator);

    void AnimateStep(float deltaTime, float unscaledDeltaTime) override;

private:
    // In order of enabling. An animator disabled during the step leaves a hole that is closed
    // after it, so that no other animator is skipped or stepped twice.
    std::vector<Animator*> animators_;
    bool stepping_ = false;
};

} // namespace engine
