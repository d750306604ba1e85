/*
 * Holds the running tweens by shared pointer and moves each live one forward once per animation
 * step. While a step runs, Add sends new tweens to a second list, and Compact merges that list in
 * once the step is over. Tweens that die or join a sequence stay listed until then, so queries,
 * kills and the step itself pass over them with Gone.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Runtime.h"

#include <algorithm>

namespace engine {

namespace {
// A tween that has joined a sequence counts as gone too: the sequence drives it, and advancing it
// here as well would move it twice a frame.
bool Gone(const std::shared_ptr<TweenCore>& tween) { return !tween->IsActive() || tween->IsNested(); }
} // namespace

TweenManager& TweenManager::Current() { return Runtime::Current().GetOrAddSubsystem<TweenManager>(); }

void TweenManager::Add(std::shared_ptr<TweenCore> tween)
{
    (stepping_ ? added_ : tweens_).push_back(std::move(tween));
}

template <class Match>
int TweenManager::KillMatching(const Match& match, bool complete)
{
    // Completing fires callbacks, which may add or kill tweens: work on a list of our own.
    std::vector<std::shared_ptr<TweenCore>> matched;
    // Both lists are searched, so a tween made earlier in the running step is found as well.
    for (const auto* list : {&tweens_, &added_})
        for (const auto& tween : *list)
            if (!Gone(tween) && match(*tween)) matched.push_back(tween);
    int killed = 0;
    for (const auto& tween : matched) {
        // The callbacks of an earlier match may have killed this one already; it is then not
        // counted, so three matches can return 2.
        if (!tween->IsActive()) continue;
        tween->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenManager::Kill(std::string_view id, bool complete)
{
    return KillMatching([id](const TweenCore& tween) { return tween.Id() == id; }, complete);
}

int TweenManager::KillAll(const Object& target, bool complete)
{
    return KillMatching([&target](const TweenCore& tween) { return tween.IsBoundTo(target); }, complete);
}

int TweenManager::KillEverything(bool complete)
{
    return KillMatching([](const TweenCore&) { return true; }, complete);
}

bool TweenManager::IsTweening(const Object& target) const
{
    for (const auto* list : {&tweens_, &added_})
        for (const auto& tween : *list)
            if (!Gone(tween) && tween->IsBoundTo(target)) return true;
    return false;
}

int TweenManager::ActiveCount() const
{
    int count = 0;
    for (const auto* list : {&tweens_, &added_})
        count += static_cast<int>(std::count_if(list->begin(), list->end(), [](const auto& tween) { return !Gone(tween); }));
    return count;
}

void TweenManager::AnimateStep(float deltaTime, float unscaledDeltaTime)
{
    // `tweens_` neither grows nor shrinks during the step, so references into it stay valid.
    stepping_ = true;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        TweenCore& tween = *tweens_[i];
        if (!Gone(tweens_[i])) tween.Advance(tween.IgnoresTimeScale() ? unscaledDeltaTime : deltaTime);
    }
    stepping_ = false;
    Compact();
}

void TweenManager::Compact()
{
    std::erase_if(tweens_, Gone);
    // What died or was nested in the very step it was made in is not moved over, and clear()
    // releases it.
    for (auto& tween : added_)
        if (!Gone(tween)) tweens_.push_back(std::move(tween));
    added_.clear();
}

} // namespace engine
