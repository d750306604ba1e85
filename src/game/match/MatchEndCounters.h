#pragma once

namespace engine {
class Behaviour;
}

namespace game {

// What every match controller does once its match has ended: the boot object counts the match,
// and every third one, until the player has been asked once, the platform's rating prompt opens
// 0.1 s later.
class MatchEndCounters {
public:
    static constexpr float kRatingPromptDelay = 0.1f;

    // `controller` runs the prompt's short wait.
    static void CountMatchAndOfferRating(engine::Behaviour& controller);
};

} // namespace game
