#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/SimpleHUD.h"
#include "game/match/GameConfig.h"
#include "game/player/FPSPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::testing {

// A HUD built in code with the panels a test asks for, a fresh archive and a player whose vitals
// the test sets (its object stays asleep, so nothing but the test changes them).
class HudScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousStore = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        GameConfig::currentPlayerCount = 8;
        hudObject = engine::GameObject::Create("HUD");
        hudObject->SetActive(false);
        hud = hudObject->AddComponent<SimpleHUD>();
        engine::GameObject* playerObject = engine::GameObject::Create("Player");
        playerObject->SetActive(false);
        player = playerObject->AddComponent<FPSPlayer>();
        hud->player = player;
    }

    void TearDown() override
    {
        GameConfig::currentPlayerCount = 8;
        engine::KeyValueStore::InstallShared(std::move(previousStore));
    }

    // Wakes the HUD with what the test has put under it and runs its first frame.
    void StartHud()
    {
        hudObject->SetActive(true);
        runtime.Tick();
    }

    engine::GameObject* Panel(const std::string& name, bool active = false)
    {
        engine::GameObject* panel = engine::GameObject::Create(name, &hudObject->transform());
        panel->SetActive(active);
        return panel;
    }
    engine::Text* Label(const std::string& name, engine::Transform* parent = nullptr)
    {
        return engine::GameObject::Create(name, parent ? parent : &hudObject->transform())->AddComponent<engine::Text>();
    }
    engine::Button* Button(const std::string& name, engine::Transform* parent = nullptr)
    {
        engine::GameObject* object = engine::GameObject::Create(name, parent ? parent : &hudObject->transform());
        object->AddComponent<engine::Image>();
        return object->AddComponent<engine::Button>();
    }
    static void Press(engine::Button* button) { button->onClick.Invoke(); }

    engine::Runtime runtime;
    engine::GameObject* hudObject = nullptr;
    SimpleHUD* hud = nullptr;
    FPSPlayer* player = nullptr;
    std::unique_ptr<engine::KeyValueStore> previousStore;
};

} // namespace game::testing
