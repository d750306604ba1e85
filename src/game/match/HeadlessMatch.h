#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace game {

// One solo match without a window, on the engine's fixed frame time: the boot object is made
// first, as the boot scene would, the map is selected in the catalogue, and its scene is loaded
// the way the front end loads it. The match runs until the controller's finish routine has run or
// the simulated time is up.
class HeadlessMatch {
public:
    static constexpr float kDefaultMaxSeconds = 900.0f;
    static constexpr std::uint64_t kDefaultSeed = 1;

    struct Options {
        std::string map;
        int level = 0;
        std::uint64_t seed = kDefaultSeed;
        // A built-in pilot plays the player through the touch controls; otherwise it stands idle.
        bool autoplay = false;
        float maxSeconds = kDefaultMaxSeconds;
    };

    struct Summary {
        std::string map;
        std::string scene;
        int level = 0;
        std::uint64_t seed = 0;
        bool autoplay = false;
        bool zombieMode = false;
        int enemiesCount = 0;
        int eachPerEnemy = 0;
        float enemyHealthAdd = 0.0f;
        // The most enemies alive at once during the match.
        int maxAlive = 0;
        int enemiesCreated = 0;
        int enemyDeaths = 0;
        int kills = 0;
        int headshots = 0;
        // "SUCCESS", "FAILD", or "UNFINISHED" when the time ran out first.
        std::string result;
        double simSeconds = 0.0;
        double wallSeconds = 0.0;
        int frames = 0;

        // One JSON object with every member above, and the simulated seconds per wall second.
        std::string ToJson() const;
        std::string ToText() const;
    };

    // What is wrong with the options, as a message for the player; nothing when they can be run.
    static std::optional<std::string> Validate(const Options& options);
    // Runs the match in a runtime of its own. Throws std::runtime_error when the map's scene
    // cannot be loaded or holds no solo controller; the message says which.
    static Summary Run(const Options& options);
};

} // namespace game
