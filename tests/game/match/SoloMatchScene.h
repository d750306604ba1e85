/*
 * Provides a fixture that assembles a solo match from code instead of loading a scene, so tests
 * can drive waves and deaths frame by frame. SetUp swaps the shared store, analytics and rating
 * prompt for in-memory, recording and counting ones, then builds the objects a controller needs. A
 * test calls MakeController first, then StartAndWaitForFirstWave, and goes on with Kill and
 * RunFor, reading the outcome from the events, the prompt count and the objects themselves.
 * TearDown puts the shared services and the catalogue values back.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/RatingPrompt.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/archive/ArchiveData.h"
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/HealthScript.h"
#include "game/frontend/LoadingOnces.h"
#include "game/hud/SimpleHUD.h"
#include "game/match/GameConst.h"
#include "game/match/GameControllerNormalMode.h"
#include "game/match/GameManager.h"
#include "game/match/UIFinishNormal.h"
#include "game/player/FPSPlayer.h"
#include "support/ScratchContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game::testing {

// Analytics that keeps the names of the events reported.
class RecordedAnalytics : public engine::Analytics {
public:
    // Writes into the caller's vector, which must outlive this object; the fixture can read it
    // while the engine owns the recorder.
    explicit RecordedAnalytics(std::vector<std::string>& events) : events_(events) {}
    void LogEvent(std::string_view name, const Parameters& parameters) override
    {
        // Flattens an event to one string in the order the parameters are iterated: a name
        // "finish" with level 3 and stars 2 becomes "finish level=3 stars=2".
        std::string line(name);
        for (const auto& [key, value] : parameters)
            std::visit([&](const auto& v) { line = fmt::format("{} {}={}", line, key, v); }, value);
        events_.push_back(line);
    }
    // Answers at once, so code that waits for analytics to be ready is not held up in a test.
    DependencyStatus CheckAndFixDependencies() override { return DependencyStatus::Available; }

private:
    std::vector<std::string>& events_;
};

// Stands in for the platform's rating dialog and counts the requests in an int the caller owns.
class CountedRatingPrompt : public engine::RatingPrompt {
public:
    explicit CountedRatingPrompt(int& opened) : opened_(opened) {}
    void Open() override { ++opened_; }

private:
    int& opened_;
};

// A solo match built in code: a boot object, the match tally, the HUD with its end banners, the
// results panel, a player, spawn points and a controller whose enemy templates are a standing
// target ("Templates/Target", a soldier's health record) and a zombie ("Templates/Walker").
class SoloMatchScene : public ::testing::Test {
protected:
    // The step by which RunFor counts time, the same one the headless runtime uses.
    static constexpr float kFrame = engine::Runtime::kHeadlessFrameTime;

    void SetUp() override
    {
        // InstallShared hands back the instance it replaces; the three are kept so TearDown can
        // reinstall them.
        previousStore = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        previousAnalytics = engine::Analytics::InstallShared(std::make_unique<RecordedAnalytics>(events));
        previousPrompt = engine::RatingPrompt::InstallShared(std::make_unique<CountedRatingPrompt>(promptsOpened));
        // A fixed seed makes random choices repeat from run to run.
        engine::Random::InitState(11);
        RegisterGameComponents();
        // Both templates are written here, before MakeController loads one of them by path.
        content.Write("Templates/Target.json",
                      R"({ "name": "Target", "layer": 13, "components": [ { "type": "HealthScript" } ] })");
        content.Write("Templates/Walker.json", R"({ "name": "Walker", "layer": 13,
            "components": [ { "type": "CharacterDamage" }, { "type": "AI", "factionNum": 2 } ] })");
        GameConst& catalogue = GameConst::GetInstance();
        // The catalogue is a shared instance that outlives the test, so the values changed here
        // and in MakeController are saved first.
        savedMap = catalogue.currentMapName;
        savedLevel = catalogue.currentNormalMapLevel;
        catalogue.currentMapName = "NormalMap3";

        boot = engine::GameObject::Create("LoadingOnces")->AddComponent<LoadingOnces>();
        engine::GameObject* rig = engine::GameObject::Create("MatchRig");
        manager = rig->AddComponent<GameManager>();
        hud = rig->AddComponent<SimpleHUD>();
        hud->winEffect = engine::GameObject::Create("WinEffect", &rig->transform());
        hud->loseEffect = engine::GameObject::Create("LoseEffect", &rig->transform());
        hud->winEffect->SetActive(false);
        hud->loseEffect->SetActive(false);
        engine::GameObject* panel = engine::GameObject::Create("Results", &rig->transform());
        results = panel->AddComponent<UIFinishNormal>();
        // Deactivated only after the component is added, so the match finds a results panel that
        // exists but is hidden.
        panel->SetActive(false);

        player = engine::GameObject::Create("Player")->AddComponent<FPSPlayer>();
        playerSpawn = engine::GameObject::Create("P0");
        // The player spawns at z = -10 and the enemy points lie at z = 10, so at least 20 m
        // separate them.
        playerSpawn->transform().SetPosition(glm::vec3(0.0f, 1.0f, -10.0f));
    }

    void TearDown() override
    {
        GameConst::GetInstance().currentMapName = savedMap;
        GameConst::GetInstance().currentNormalMapLevel = savedLevel;
        engine::RatingPrompt::InstallShared(std::move(previousPrompt));
        engine::Analytics::InstallShared(std::move(previousAnalytics));
        engine::KeyValueStore::InstallShared(std::move(previousStore));
    }

    // The controller for `level`, with `spawnPoints` enemy spawn points in a row; not started yet.
    GameControllerNormalMode& MakeController(int level, bool zombieMode, int spawnPoints = 6,
                                             const char* enemyTemplate = nullptr)
    {
        GameConst::GetInstance().currentNormalMapLevel = level;
        engine::GameObject* object = engine::GameObject::Create("Match");
        // Kept inactive while the fields below are filled in, so the controller does not start
        // half configured; StartAndWaitForFirstWave activates it.
        object->SetActive(false);
        controller = object->AddComponent<GameControllerNormalMode>();
        controller->isZombieMode = zombieMode;
        controller->m_Player = player;
        controller->rt_Finish = &results->gameObject();
        controller->playerSpawnPosition = {&playerSpawn->transform()};
        // An explicit template wins; with null, zombie mode picks the walker and the other mode
        // the standing target.
        controller->enemiesObjects = {
            engine::Resources::LoadPrefab(enemyTemplate ? enemyTemplate : (zombieMode ? "Templates/Walker" : "Templates/Target"))};
        for (int i = 0; i < spawnPoints; ++i) {
            engine::GameObject* spawn = engine::GameObject::Create(fmt::format("E{}", i));
            // Points are 3 m apart along x: with the default six, E0 is at x = 0 and E5 at x = 15.
            spawn->transform().SetPosition(glm::vec3(static_cast<float>(i) * 3.0f, 0.0f, 10.0f));
            controller->enemiesSpwanPosition.emplace_back(&spawn->transform());
        }
        return *controller;
    }

    // Starts the match and runs up to the first wave (4 s after the start).
    void StartAndWaitForFirstWave()
    {
        // Needs a controller from MakeController. The extra tick lets it start before the delay is
        // counted.
        controller->gameObject().SetActive(true);
        runtime.Tick();
        RunFor(GameControllerNormalMode::kFirstWaveDelay);
    }

    void RunFor(float seconds)
    {
        // Stopping half a frame early absorbs rounding in the summed time. With a frame of 0.02 s,
        // 0.1 s gives a limit of 0.09 and five ticks; comparing with 0.1 itself could add a sixth
        // if the sum fell just short.
        for (float t = 0.0f; t < seconds - kFrame * 0.5f; t += kFrame) runtime.Tick();
    }

    template <class Health>
    std::vector<Health*> Alive() const
    {
        // The search is not asked for inactive objects, which is why Kill can take an enemy out of
        // the count by deactivating it.
        std::vector<Health*> alive;
        for (Health* health : engine::GameObject::FindObjectsOfType<Health>()) alive.push_back(health);
        return alive;
    }

    // Enemies of the wave die, each reported as a hostile death is, all within this frame.
    void Kill(int count = 1)
    {
        // Soldiers and zombies carry different health components, so both are gathered as plain
        // objects before any is deactivated.
        std::vector<engine::GameObject*> enemies;
        for (HealthScript* health : Alive<HealthScript>()) enemies.push_back(&health->gameObject());
        for (CharacterDamage* health : Alive<CharacterDamage>()) enemies.push_back(&health->gameObject());
        // A failed ASSERT returns from this helper only; the calling test carries on with the
        // failure recorded.
        ASSERT_GE(static_cast<int>(enemies.size()), count);
        for (int i = 0; i < count; ++i) {
            // The body goes at the end of the frame; it stops counting as alive at once.
            enemies[static_cast<std::size_t>(i)]->SetActive(false);
            engine::Object::Destroy(enemies[static_cast<std::size_t>(i)]);
            // Reported once per enemy, so a count of 3 gives the controller three deaths with no
            // tick between them.
            controller->OnEnemyDeath();
        }
    }

    int EnemiesAlive() const
    {
        return static_cast<int>(Alive<HealthScript>().size() + Alive<CharacterDamage>().size());
    }

    std::unique_ptr<engine::KeyValueStore> previousStore;
    std::unique_ptr<engine::Analytics> previousAnalytics;
    std::unique_ptr<engine::RatingPrompt> previousPrompt;
    // Declared before the runtime, so these two are destroyed after it and the references held by
    // the recorders stay valid.
    std::vector<std::string> events;
    int promptsOpened = 0;
    engine::Runtime runtime;
    engine::ScratchContent content;
    std::string savedMap;
    int savedLevel = 1;

    // Plain pointers to objects the engine owns; the fixture does not delete them.
    LoadingOnces* boot = nullptr;
    GameManager* manager = nullptr;
    SimpleHUD* hud = nullptr;
    UIFinishNormal* results = nullptr;
    FPSPlayer* player = nullptr;
    engine::GameObject* playerSpawn = nullptr;
    // Null until MakeController runs; StartAndWaitForFirstWave and Kill dereference it unchecked.
    GameControllerNormalMode* controller = nullptr;
};

} // namespace game::testing
