/*
 * Hands out one process-wide rating prompt, which logs its opening until another is installed.
 */
#include "engine/platform/RatingPrompt.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

class LoggedRatingPrompt : public RatingPrompt {
public:
    void Open() override { Log::Info("The rate-this-app prompt opens"); }
};

std::unique_ptr<RatingPrompt>& SharedSlot()
{
    static std::unique_ptr<RatingPrompt> slot = std::make_unique<LoggedRatingPrompt>();
    return slot;
}

} // namespace

RatingPrompt& RatingPrompt::Shared() { return *SharedSlot(); }

std::unique_ptr<RatingPrompt> RatingPrompt::InstallShared(std::unique_ptr<RatingPrompt> prompt)
{
    if (!prompt) prompt = std::make_unique<LoggedRatingPrompt>();
    // The swap leaves the previous prompt in the parameter for the caller to own; null was
    // replaced above because Shared() dereferences the slot unchecked.
    SharedSlot().swap(prompt);
    return prompt;
}

} // namespace engine
