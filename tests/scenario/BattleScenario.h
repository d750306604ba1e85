#pragma once

#include "scenario/MatchContent.h"

#include "engine/data/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/match/GameConfig.h"
#include "game/match/GameConst.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace game::testing {

// Headless battles on the game's own battle scenes, each with a store of its own. What a battle
// changes that outlives it (the content root, the battle form, the fighter count) is put back.
template <class Base = ::testing::Test>
class BattleScenario : public Base {
protected:
    void SetUp() override
    {
        previousStore = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        previousRoot = engine::Resources::root();
        savedTeamMode = GameConst::GetInstance().isTeamMode;
        savedPlayerCount = GameConfig::currentPlayerCount;
        engine::Resources::SetRoot(content.folder());
        engine::Resources::ClearCache();
        RegisterGameComponents();
    }
    void TearDown() override
    {
        GameConst::GetInstance().isTeamMode = savedTeamMode;
        GameConfig::currentPlayerCount = savedPlayerCount;
        engine::Resources::SetRoot(previousRoot);
        engine::Resources::ClearCache();
        engine::KeyValueStore::InstallShared(std::move(previousStore));
    }

    MatchContent content{"battle"};
    std::filesystem::path previousRoot;
    std::unique_ptr<engine::KeyValueStore> previousStore;
    bool savedTeamMode = true;
    int savedPlayerCount = 8;
};

} // namespace game::testing
