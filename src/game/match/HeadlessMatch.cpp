/*
 * Plays one match by stepping the engine frame by frame and reports how it went. Run sets up the
 * runtime, the random seed and the scene, then picks RunSolo or RunBattle by the kind of map. Both
 * leave the frame loop to PlayUntil and copy the controller's final numbers into a Summary, which
 * ToJson and ToText turn into output. Run does not check its options itself, so Validate belongs
 * before it.
 */
#include "game/match/HeadlessMatch.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/hud/SimpleHUD.h"
#include "game/match/GameConfig.h"
#include "game/match/GameConst.h"
#include "game/match/GameController.h"
#include "game/match/GameControllerNormalMode.h"
#include "game/match/GameManager.h"
#include "game/match/MatchLoader.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <utility>

namespace game {

namespace {

// Only a decided match has a name of its own; the other phases all read as unfinished.
const char* ResultName(GameStatu status)
{
    switch (status) {
    case GameStatu::SUCCESS: return "SUCCESS";
    case GameStatu::FAILD: return "FAILD";
    default: return "UNFINISHED";
    }
}

} // namespace

// Returns the first problem as a message, or nothing when the options can be played. The map is
// checked first because it decides which level range applies; both ends of either range are
// allowed.
std::optional<std::string> HeadlessMatch::Validate(const Options& options)
{
    if (!GameConst::IsKnownMap(options.map))
        return fmt::format("unknown map '{}': the solo maps are NormalMap0 to NormalMap7, the battle maps level1 to "
                           "level8",
                           options.map);
    if (GameConst::IsNormalMap(options.map)) {
        if (options.level < 0 || options.level > GameConfig::eachMapLevelCount)
            return fmt::format("level {} is out of range: a solo map has levels 0 to {}", options.level,
                               GameConfig::eachMapLevelCount);
    } else if (options.level < 0 || options.level > kMaxBattleLevel) {
        return fmt::format("level {} is out of range: a battle is played at 0 to {} battles won", options.level,
                           kMaxBattleLevel);
    }
    // Written as a negated comparison so that a NaN is refused too: it would pass a plain test for
    // 0 or below.
    if (!(options.maxSeconds > 0.0f))
        return fmt::format("--max-seconds must be above 0 (given {})", options.maxSeconds);
    return std::nullopt;
}

HeadlessMatch::Summary HeadlessMatch::Run(const Options& options)
{
    // The member initializer saves the old setting before the constructor body overwrites it, and
    // the destructor restores it even when loading throws. Being declared before the runtime, it
    // is destroyed after it, so the runtime is also torn down in the chosen mode.
    struct BatchModeFor {
        bool previous = engine::Application::isBatchMode;
        explicit BatchModeFor(bool on) { engine::Application::isBatchMode = on; }
        ~BatchModeFor() { engine::Application::isBatchMode = previous; }
    } batchMode(options.batchMode);
    engine::Runtime runtime;
    // Seeded before loading, so that random draws made while the scene comes up depend on the seed
    // as well.
    engine::Random::InitState(options.seed);
    const MatchLoader::Loaded loaded = MatchLoader::Load(options.map, options.level, options.autoplay);
    Summary summary;
    summary.map = options.map;
    summary.scene = loaded.scene;
    summary.level = options.level;
    summary.seed = options.seed;
    summary.autoplay = options.autoplay;
    if (GameConst::IsNormalMap(options.map))
        RunSolo(options, summary);
    else
        RunBattle(options, summary);
    return summary;
}

namespace {

// Runs frames until `done` says the match is over or the simulated time is up, answering every
// revival offer as told; returns how many offers there were.
template <class Done>
int PlayUntil(engine::Runtime& runtime, const HeadlessMatch::Options& options, HeadlessMatch::Summary& summary,
              Done done)
{
    int offers = 0;
    const auto started = std::chrono::steady_clock::now();
    // The limit is in unscaled time, so slow motion does not stretch it. It is tested before a
    // frame runs, so the last frame may end slightly beyond it.
    while (engine::Time::unscaledTime() < options.maxSeconds) {
        runtime.Tick();
        if (SimpleHUD* hud = SimpleHUD::Instance(); hud && hud->_revivalCallback) {
            ++offers;
            // The callback is taken out before it is called: the offer is answered once, and a new
            // one set during the call is not wiped.
            std::exchange(hud->_revivalCallback, nullptr)(options.revive);
        }
        // Tested after the offer has been handled, so one made in the final frame still counts.
        if (done()) break;
    }
    // Measures the frame loop alone, without the loading before it.
    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    summary.simSeconds = engine::Time::unscaledTime();
    summary.frames = engine::Time::frameCount();
    return offers;
}


} // namespace

void HeadlessMatch::RunSolo(const Options& options, Summary& summary)
{
    summary.mode = "solo";
    GameControllerNormalMode* controller = GameControllerNormalMode::instance;
    if (!controller)
        throw std::runtime_error(fmt::format("the scene '{}' has no solo match controller", summary.scene));

    // The controller is looked up anew after each frame, as it may disappear with its scene. The
    // lambda captures the pointer by reference, so after the loop it holds the last lookup, null
    // if the controller was gone. The number of revival offers is not used for a solo match.
    PlayUntil(engine::Runtime::Current(), options, summary, [&] {
        controller = GameControllerNormalMode::instance;
        if (!controller) return true;
        // Sampled once per frame, after the frame has run, so a peak that rises and falls within
        // one frame is not seen.
        summary.maxAlive = std::max(summary.maxAlive, controller->LivePeople());
        return controller->finishStepDone;
    });

    if (controller) {
        summary.zombieMode = controller->isZombieMode;
        summary.enemiesCount = controller->enemiesCount;
        summary.eachPerEnemy = controller->eachPerEnemy;
        summary.enemyHealthAdd = controller->enemyHealthAdd;
        summary.enemiesCreated = controller->enemyGenerated;
        summary.enemyDeaths = controller->enemyDeathCounter;
        // A match cut off by the time limit while its banner is still showing counts as
        // unfinished, although curStatu already holds a verdict.
        summary.result = controller->finishStepDone ? ResultName(controller->curStatu) : "UNFINISHED";
    } else {
        summary.result = "UNFINISHED";
    }
    if (const GameManager* manager = GameManager::Instance) {
        summary.kills = manager->killEnemyNum;
        summary.headshots = manager->headShotNum;
    }
}

void HeadlessMatch::RunBattle(const Options& options, Summary& summary)
{
    GameController* controller = GameController::instance;
    if (!controller) throw std::runtime_error(fmt::format("the scene '{}' has no battle controller", summary.scene));
    // ToJson and ToText choose their layout by these words, so a change here has to be made there
    // too.
    summary.mode = controller->IsTeamMode ? "team" : "ffa";

    // Deaths are counted as revival offers answered, not read from the scoreboard.
    summary.playerDeaths = PlayUntil(engine::Runtime::Current(), options, summary, [&] {
        controller = GameController::instance;
        return !controller || controller->finishStepDone;
    });

    summary.result = controller && controller->finishStepDone ? ResultName(controller->curStatu) : "UNFINISHED";
    if (!controller) return;
    summary.fighters = static_cast<int>(controller->all_players.size());
    summary.enemyHealthAdd = controller->enemyHealthAdd;
    // A team battle yields two scores, the player's side first. A free-for-all yields one per
    // fighter in the order of all_players, and ToJson relies on that order to use the index as the
    // fighter's identifier.
    if (controller->IsTeamMode) {
        summary.scores = {controller->team1Kills, controller->team2Kills};
    } else {
        for (const PlayerData& record : controller->all_players) summary.scores.push_back(record.kills);
    }
    summary.timeLeft = controller->GetTimeLeft();
    // The player has identifier 0, hence the first record.
    if (!controller->all_players.empty()) summary.kills = controller->all_players.front().kills;
    if (const GameManager* manager = GameManager::Instance) summary.headshots = manager->headShotNum;
}

std::string HeadlessMatch::Summary::ToJson() const
{
    // The ordered variant writes the keys in the order they are added here, where the default type
    // would sort them by name.
    nlohmann::ordered_json json;
    json["map"] = map;
    json["scene"] = scene;
    json["mode"] = mode;
    json["level"] = level;
    json["seed"] = seed;
    json["autoplay"] = autoplay;
    if (mode == "solo") {
        json["zombieMode"] = zombieMode;
        json["enemiesCount"] = enemiesCount;
        json["eachPerEnemy"] = eachPerEnemy;
        json["enemyHealthAdd"] = enemyHealthAdd;
        json["maxAlive"] = maxAlive;
        json["enemiesCreated"] = enemiesCreated;
        json["enemyDeaths"] = enemyDeaths;
    } else {
        json["fighters"] = fighters;
        json["enemyHealthAdd"] = enemyHealthAdd;
        // The shape of the scores depends on the mode: a team battle gives an array such as
        // [12,9], a free-for-all an object such as {"0":5,"1":3}, keyed by fighter.
        if (mode == "team") {
            json["scores"] = scores;
        } else {
            nlohmann::ordered_json byFighter = nlohmann::ordered_json::object();
            for (std::size_t id = 0; id < scores.size(); ++id) byFighter[std::to_string(id)] = scores[id];
            json["scores"] = byFighter;
        }
        json["playerDeaths"] = playerDeaths;
        json["timeLeft"] = timeLeft;
    }
    json["kills"] = kills;
    json["headshots"] = headshots;
    json["result"] = result;
    json["simSeconds"] = simSeconds;
    json["wallSeconds"] = wallSeconds;
    json["frames"] = frames;
    // Simulated time over real time: 90 simulated seconds played in 1.5 give 60. A run with no
    // measured time reports 0 instead of dividing by it.
    json["simSecondsPerWallSecond"] = wallSeconds > 0.0 ? simSeconds / wallSeconds : 0.0;
    return json.dump();
}

std::string HeadlessMatch::Summary::ToText() const
{
    const double speed = wallSeconds > 0.0 ? simSeconds / wallSeconds : 0.0;
    if (mode != "solo") {
        // Scores are joined with colons, so 12 and 9 read as 12:9; a free-for-all lists one number
        // per fighter in the same way.
        const std::string score = fmt::format("{}", fmt::join(scores, ":"));
        return fmt::format("{} ({}) {} battle of {} fighters at {} battles won: {} after {:.1f} simulated seconds in {} "
                           "frames, {} s left on the clock; scores {}; the player {} kills, {} headshots, {} deaths "
                           "({:.0f} simulated seconds per second)",
                           map, scene, mode, fighters, level, result, simSeconds, frames, timeLeft, score, kills,
                           headshots, playerDeaths, speed);
    }
    return fmt::format("{} ({}) level {}: {} after {:.1f} simulated seconds in {} frames; {} of {} enemies created, "
                       "{} died, at most {} alive; {} kills, {} headshots ({:.0f} simulated seconds per second)",
                       map, scene, level, result, simSeconds, frames, enemiesCreated, enemiesCount, enemyDeaths, maxAlive,
                       kills, headshots, speed);
}

} // namespace game
