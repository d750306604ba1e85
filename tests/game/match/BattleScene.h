#pragma once

#include "SoloMatchScene.h"

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/agents/GunScript.h"
#include "game/hud/KillInfoTips.h"
#include "game/match/GameConfig.h"
#include "game/match/GameController.h"
#include "game/match/UIFinish.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace game::testing {

// A battle built in code on top of the solo fixture's boot object, store, HUD and player: spawn
// points in a row (the player's side first), and fighter templates "Templates/Good0".. "Good7",
// "Bad0".."Bad7" and "Solo0".."Solo4", each a soldier's health record and gun, so that every draw
// can be told apart by its template.
class BattleScene : public SoloMatchScene {
protected:
    void SetUp() override
    {
        SoloMatchScene::SetUp();
        GameConst& catalogue = GameConst::GetInstance();
        savedTeamMode = catalogue.isTeamMode;
        savedPlayerCount = GameConfig::currentPlayerCount;
        for (const char* kind : {"Good", "Bad", "Solo"})
            for (int i = 0; i < 8; ++i)
                content.Write(fmt::format("Templates/{}{}.json", kind, i),
                              fmt::format(R"({{ "name": "{}{}", "layer": 13,
                                  "components": [ {{ "type": "HealthScript" }}, {{ "type": "GunScript" }} ] }})",
                                          kind, i));
        engine::GameObject* panel = engine::GameObject::Create("BattleResults");
        battleResults = panel->AddComponent<UIFinish>();
        panel->SetActive(false);
        godManEffect = engine::GameObject::Create("GodMan", &hud->transform());
        godManEffect->SetActive(false);
        hud->_godManEffectList = {godManEffect};
        // One line of the kill feed: it shows the first kill reported while it is free.
        engine::GameObject* line = engine::GameObject::Create("KillFeedLine", &hud->transform());
        line->SetActive(false);
        feedLine = line->AddComponent<KillInfoTips>();
        feedLine->dieName = engine::GameObject::Create("Victim", &line->transform())->AddComponent<engine::Text>();
        feedLine->killerName = engine::GameObject::Create("Killer", &line->transform())->AddComponent<engine::Text>();
        hud->AddKillTips(feedLine);
    }

    void TearDown() override
    {
        GameConst::GetInstance().isTeamMode = savedTeamMode;
        GameConfig::currentPlayerCount = savedPlayerCount;
        SoloMatchScene::TearDown();
    }

    static std::vector<engine::Prefab> Templates(const char* kind, int count)
    {
        std::vector<engine::Prefab> templates;
        for (int i = 0; i < count; ++i) templates.push_back(engine::Resources::LoadPrefab(fmt::format("Templates/{}{}", kind, i)));
        return templates;
    }

    // A battle of the given form, not started yet: as many spawn points as fighters, 4 m apart.
    GameController& MakeBattle(bool teamMode)
    {
        GameConst::GetInstance().isTeamMode = teamMode;
        engine::GameObject* object = engine::GameObject::Create("Match");
        object->SetActive(false);
        battle = object->AddComponent<GameController>();
        battle->m_Player = player;
        battle->allTeamGoodList = Templates("Good", 8);
        battle->allTeamBadList = Templates("Bad", 8);
        battle->soloObjects = Templates("Solo", 5);
        for (auto* list : {&battle->teamSpawnPosition, &battle->soloSpawnPosition}) {
            const int count = list == &battle->teamSpawnPosition ? battle->teamNum : battle->soloNum;
            for (int i = 0; i < count; ++i) {
                engine::GameObject* spawn = engine::GameObject::Create(fmt::format("Spawn{}", i));
                spawn->transform().SetPosition(glm::vec3(static_cast<float>(i) * 4.0f, 0.0f, 0.0f));
                list->emplace_back(&spawn->transform());
            }
        }
        return *battle;
    }

    // Starts the battle and runs until the computer fighters are in.
    void StartAndPlaceFighters()
    {
        battle->gameObject().SetActive(true);
        runtime.Tick();
        RunFor(GameController::kFirstSpawnDelay);
    }

    // The index of the spawn point the object stands on; -1 for none.
    int SpawnIndexOf(const engine::GameObject& object) const
    {
        for (std::size_t i = 0; i < battle->spawnPosition.size(); ++i)
            if (glm::vec3(battle->spawnPosition[i]->position()) == glm::vec3(object.transform().position()))
                return static_cast<int>(i);
        return -1;
    }

    engine::GameObject* Body(int id) const { return battle->all_players[static_cast<std::size_t>(id)].characterObj.get(); }

    // The killer kills the dier, as often as asked.
    void Kills(int killer, int dier, int times = 1)
    {
        for (int i = 0; i < times; ++i) battle->OnEnemyDeath(dier, killer, KillType::ShotGun);
    }

    bool savedTeamMode = true;
    int savedPlayerCount = 8;
    UIFinish* battleResults = nullptr;
    engine::GameObject* godManEffect = nullptr;
    KillInfoTips* feedLine = nullptr;
    GameController* battle = nullptr;
};

} // namespace game::testing
