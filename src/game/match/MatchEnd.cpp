/*
 * Puts time back to normal when a match ends, and counts the match for the rating prompt. The two
 * calls share no state, so neither depends on the other having run.
 */
#include "game/match/MatchEnd.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/platform/RatingPrompt.h"
#include "game/archive/ArchiveData.h"
#include "game/frontend/LoadingOnces.h"

#include <cstdint>

namespace game {

namespace {

engine::Routine OpenRatingPromptLater()
{
    co_await engine::Wait(MatchEnd::kRatingPromptDelay);
    engine::RatingPrompt::Shared().Open();
}

} // namespace

void MatchEnd::RestoreNormalTime()
{
    // Both values are only ever raised: a step of 0.02 s or more and a time scale of 1 or more
    // stay as they are.
    if (engine::Time::fixedDeltaTime() < kNormalFixedStep) engine::Time::SetFixedDeltaTime(kNormalFixedStep);
    if (engine::Time::timeScale() < 1.0f) engine::Time::SetTimeScale(1.0f);
}

void MatchEnd::CountMatchAndOfferRating(engine::Behaviour& controller)
{
    LoadingOnces* boot = LoadingOnces::Instance();
    if (!boot) return;
    const std::int32_t playTimes = boot->CountFinishedMatch();
    ArchiveData& archive = ArchiveData::GetInstance();
    if (playTimes % 3 != 0 || archive.GetIsRateUsFiveStars()) return;
    // Marked as asked before the wait starts, so a wait that is cut short is not repeated at a
    // later match.
    archive.SetIsRateUsFiveStars(1);
    controller.StartRoutine("OpenRatingPrompt", OpenRatingPromptLater());
}

} // namespace game
