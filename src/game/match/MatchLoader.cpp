#include "game/match/MatchLoader.h"

#include "engine/core/GameObject.h"
#include "engine/data/SceneManager.h"
#include "game/autopilot/Autopilot.h"
#include "game/frontend/AnalyticsReporter.h"
#include "game/frontend/LoadingOnces.h"
#include "game/match/GameConst.h"
#include "game/match/GameController.h"
#include "game/player/FPSPlayer.h"
#include "game/progression/WeaponManager.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

namespace {

// The boot scene's persistent object, carrying the language and the match counters.
void CreateBootObject()
{
    if (LoadingOnces::Instance()) return;
    engine::GameObject* boot = engine::GameObject::Create("LoadingOnces");
    boot->AddComponent<LoadingOnces>();
    boot->AddComponent<AnalyticsReporter>();
}

} // namespace

MatchLoader::Loaded MatchLoader::Load(const std::string& map, int level, bool autoplay)
{
    Loaded loaded;
    // The weapon catalogue with the player's ownership lives for the whole run; the player's
    // inventory reads it when the match starts.
    if (!WeaponManager::Instance())
        loaded.catalogueOfWeapons = std::make_unique<WeaponManager>(WeaponManager::LoadCatalogue());
    CreateBootObject();

    GameConst& catalogue = GameConst::GetInstance();
    catalogue.currentMapName = map;
    const bool solo = GameConst::IsNormalMap(map);
    if (solo) catalogue.currentNormalMapLevel = level;
    loaded.scene = catalogue.GetSceneName();
    if (!engine::SceneManager::SceneExists(loaded.scene))
        throw std::runtime_error(fmt::format("the scene '{}' of map {} is missing", loaded.scene, map));
    engine::SceneManager::LoadScene(loaded.scene);

    // A battle is played at the given number of battles won instead of the stored one.
    if (GameController* battle = GameController::instance; battle && !solo) battle->levelOverride = level;
    if (autoplay)
        if (FPSPlayer* player = engine::GameObject::FindObjectOfType<FPSPlayer>())
            player->gameObject().AddComponent<Autopilot>();
    return loaded;
}

} // namespace game
