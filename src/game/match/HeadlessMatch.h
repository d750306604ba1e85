#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// One match without a window, on the engine's fixed frame time: the boot object is made first, as
// the boot scene would, the map is selected in the catalogue, and its scene is loaded the way the
// front end loads it. A solo map plays a wave match, a battle map a team battle or a free-for-all.
// The match runs until the controller's finish routine has run or the simulated time is up.
class HeadlessMatch {
public:
    static constexpr float kDefaultMaxSeconds = 900.0f;
    static constexpr std::uint64_t kDefaultSeed = 1;

    struct Options {
        std::string map;
        // A solo map's level; on a battle map, the battles won that the match is played at.
        int level = 0;
        std::uint64_t seed = kDefaultSeed;
        // A built-in pilot plays the player through the touch controls; otherwise it stands idle.
        bool autoplay = false;
        float maxSeconds = kDefaultMaxSeconds;
        // The answer to a revival offer after the player's death.
        bool revive = false;
        // Runs the engine in batch mode (nothing drawn or heard) for the match; the match plays
        // the same either way, only faster in batch mode.
        bool batchMode = true;
    };

    // The most battles won a battle can be played at; the fighters are at their strongest long before.
    static constexpr int kMaxBattleLevel = 100;

    struct Summary {
        std::string map;
        std::string scene;
        // "solo", "team" or "ffa".
        std::string mode;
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
        // Battles only: the fighters, the scores (team: the two sides' kills, the player's side
        // first; free-for-all: every fighter's kills at its identifier), the player's deaths and
        // the clock at the end.
        int fighters = 0;
        std::vector<int> scores;
        int playerDeaths = 0;
        int timeLeft = 0;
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
    // cannot be loaded or holds no controller for the map's kind of match; the message says which.
    static Summary Run(const Options& options);

private:
    static void RunSolo(const Options& options, Summary& summary);
    static void RunBattle(const Options& options, Summary& summary);
};

} // namespace game
