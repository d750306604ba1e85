#pragma once

#include "scenario/MatchContent.h"
#include "support/GameContentTest.h"

#include "game/match/GameConfig.h"
#include "game/match/GameConst.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game::testing {

// Headless battles on the game's own battle scenes, each with a store of its own. What a battle
// changes that outlives it (the content root, the battle form, the fighter count) is put back.
template <class Base = ::testing::Test>
class BattleScenario : public GameContentTest<Base> {
protected:
    void SetUp() override
    {
        savedTeamMode = GameConst::GetInstance().isTeamMode;
        savedPlayerCount = GameConfig::currentPlayerCount;
        GameContentTest<Base>::SetUp();
    }
    void TearDown() override
    {
        GameConst::GetInstance().isTeamMode = savedTeamMode;
        GameConfig::currentPlayerCount = savedPlayerCount;
        GameContentTest<Base>::TearDown();
    }
    std::filesystem::path ContentRoot() const override { return content.folder(); }

    MatchContent content{"battle"};
    bool savedTeamMode = true;
    int savedPlayerCount = 8;
};

} // namespace game::testing
