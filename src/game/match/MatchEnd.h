#pragma once

namespace engine {
class Behaviour;
}

namespace game {

// What every match controller does as its match ends.
class MatchEnd {
public:
    static constexpr float kNormalFixedStep = 0.02f;
    static constexpr float kRatingPromptDelay = 0.1f;

    // Slow motion and its shortened physics step do not outlive the match.
    static void RestoreNormalTime();
    // The boot object counts the match; every third one, until the player has been asked once,
    // the platform's rating prompt opens 0.1 s later.
    // `controller` runs the prompt's short wait.
    static void CountMatchAndOfferRating(engine::Behaviour& controller);
};

} // namespace game
