/*
 * Steps registered animators in order, on scaled or unscaled time by update mode. Remove may be
 * called during a step: the stepping flag makes it leave a null, swept out at the end.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"

#include <algorithm>

namespace engine {

void AnimatorSystem::Add(Animator& animator)
{
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator)
{
    const auto found = std::find(animators_.begin(), animators_.end(), &animator);
    if (found == animators_.end()) return;
    if (stepping_) *found = nullptr;
    else animators_.erase(found);
}

void AnimatorSystem::AnimateStep(float deltaTime, float unscaledDeltaTime)
{
    stepping_ = true;
    // Animators enabled by a listener during the step start moving next frame.
    const std::size_t count = animators_.size();
    // Indexing stays valid when an Add during Step makes the vector reallocate, where an iterator
    // would not.
    for (std::size_t i = 0; i < count; ++i) {
        Animator* animator = animators_[i];
        if (animator)
            animator->Step(animator->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime);
    }
    stepping_ = false;
    std::erase(animators_, nullptr);
}

} // namespace engine
