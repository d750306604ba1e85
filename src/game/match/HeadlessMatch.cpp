#include "game/match/HeadlessMatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/SceneManager.h"
#include "game/autopilot/Autopilot.h"
#include "game/frontend/AnalyticsReporter.h"
#include "game/frontend/LoadingOnces.h"
#include "game/match/GameConfig.h"
#include "game/match/GameConst.h"
#include "game/match/GameControllerNormalMode.h"
#include "game/match/GameManager.h"
#include "game/player/FPSPlayer.h"
#include "game/progression/WeaponManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>

namespace game {

namespace {

const char* ResultName(GameStatu status)
{
    switch (status) {
    case GameStatu::SUCCESS: return "SUCCESS";
    case GameStatu::FAILD: return "FAILD";
    default: return "UNFINISHED";
    }
}

// The boot scene's persistent object, carrying the language and the match counters.
void CreateBootObject()
{
    engine::GameObject* boot = engine::GameObject::Create("LoadingOnces");
    boot->AddComponent<LoadingOnces>();
    boot->AddComponent<AnalyticsReporter>();
}

} // namespace

std::optional<std::string> HeadlessMatch::Validate(const Options& options)
{
    if (!GameConst::IsKnownMap(options.map) || !GameConst::IsNormalMap(options.map))
        return fmt::format("unknown solo map '{}': the solo maps are NormalMap0 to NormalMap7", options.map);
    if (options.level < 0 || options.level > GameConfig::eachMapLevelCount)
        return fmt::format("level {} is out of range: a solo map has levels 0 to {}", options.level,
                           GameConfig::eachMapLevelCount);
    if (!(options.maxSeconds > 0.0f))
        return fmt::format("--max-seconds must be above 0 (given {})", options.maxSeconds);
    return std::nullopt;
}

HeadlessMatch::Summary HeadlessMatch::Run(const Options& options)
{
    engine::Runtime runtime;
    engine::Random::InitState(options.seed);
    // The weapon catalogue with the player's ownership lives for the whole run; the player's
    // inventory reads it when the match starts.
    std::unique_ptr<WeaponManager> catalogueOfWeapons;
    if (!WeaponManager::Instance()) catalogueOfWeapons = std::make_unique<WeaponManager>(WeaponManager::LoadCatalogue());
    CreateBootObject();

    GameConst& catalogue = GameConst::GetInstance();
    catalogue.currentMapName = options.map;
    catalogue.currentNormalMapLevel = options.level;
    Summary summary;
    summary.map = options.map;
    summary.scene = catalogue.GetSceneName();
    summary.level = options.level;
    summary.seed = options.seed;
    summary.autoplay = options.autoplay;

    if (!engine::SceneManager::SceneExists(summary.scene))
        throw std::runtime_error(fmt::format("the scene '{}' of map {} is missing", summary.scene, options.map));
    engine::SceneManager::LoadScene(summary.scene);
    GameControllerNormalMode* controller = GameControllerNormalMode::instance;
    if (!controller)
        throw std::runtime_error(fmt::format("the scene '{}' has no solo match controller", summary.scene));
    if (options.autoplay && controller->m_Player) controller->m_Player->gameObject().AddComponent<Autopilot>();

    const auto started = std::chrono::steady_clock::now();
    while (engine::Time::unscaledTime() < options.maxSeconds) {
        runtime.Tick();
        controller = GameControllerNormalMode::instance;
        if (!controller) break;
        summary.maxAlive = std::max(summary.maxAlive, controller->LivePeople());
        if (controller->finishStepDone) break;
    }
    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    summary.simSeconds = engine::Time::unscaledTime();
    summary.frames = engine::Time::frameCount();

    if (controller) {
        summary.zombieMode = controller->isZombieMode;
        summary.enemiesCount = controller->enemiesCount;
        summary.eachPerEnemy = controller->eachPerEnemy;
        summary.enemyHealthAdd = controller->enemyHealthAdd;
        summary.enemiesCreated = controller->enemyGenerated;
        summary.enemyDeaths = controller->enemyDeathCounter;
        summary.result = controller->finishStepDone ? ResultName(controller->curStatu) : "UNFINISHED";
    } else {
        summary.result = "UNFINISHED";
    }
    if (const GameManager* manager = GameManager::Instance) {
        summary.kills = manager->killEnemyNum;
        summary.headshots = manager->headShotNum;
    }
    return summary;
}

std::string HeadlessMatch::Summary::ToJson() const
{
    nlohmann::ordered_json json;
    json["map"] = map;
    json["scene"] = scene;
    json["mode"] = "solo";
    json["level"] = level;
    json["seed"] = seed;
    json["autoplay"] = autoplay;
    json["zombieMode"] = zombieMode;
    json["enemiesCount"] = enemiesCount;
    json["eachPerEnemy"] = eachPerEnemy;
    json["enemyHealthAdd"] = enemyHealthAdd;
    json["maxAlive"] = maxAlive;
    json["enemiesCreated"] = enemiesCreated;
    json["enemyDeaths"] = enemyDeaths;
    json["kills"] = kills;
    json["headshots"] = headshots;
    json["result"] = result;
    json["simSeconds"] = simSeconds;
    json["wallSeconds"] = wallSeconds;
    json["frames"] = frames;
    json["simSecondsPerWallSecond"] = wallSeconds > 0.0 ? simSeconds / wallSeconds : 0.0;
    return json.dump();
}

std::string HeadlessMatch::Summary::ToText() const
{
    return fmt::format("{} ({}) level {}: {} after {:.1f} simulated seconds in {} frames; {} of {} enemies created, "
                       "{} died, at most {} alive; {} kills, {} headshots ({:.0f} simulated seconds per second)",
                       map, scene, level, result, simSeconds, frames, enemiesCreated, enemiesCount, enemyDeaths, maxAlive,
                       kills, headshots, wallSeconds > 0.0 ? simSeconds / wallSeconds : 0.0);
}

} // namespace game
