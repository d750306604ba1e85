/*
 * Checks the order, ranks and visibility of the scoreboard's rows in team and free-for-all
 * battles. StartBattle makes a GameController with a shortened list of fighters and wires a board
 * by hand. A test then sets kills on the controller's fighters, calls Show and reads the rows back
 * as strings through Shown. The team mode lives in a global object, so the fixture saves it and
 * restores it.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/hud/KillInfoPlane.h"
#include "game/hud/KillInfoPlaneItem.h"
#include "game/match/GameConfig.h"
#include "game/match/GameConst.h"
#include "game/match/GameController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

// A board of eight team rows (four a side) and eight solo rows over a battle with only `fighters`
// of its places taken (the sides split at half the form's count, four in a team battle).
class KillInfoPlaneTest : public ::testing::Test {
protected:
    void StartBattle(int fighters, bool team)
    {
        // Set before the controller and the board exist, so that both see the right mode from the
        // moment they are created.
        GameConst::GetInstance().isTeamMode = team;
        controller = engine::GameObject::Create("Battle")->AddComponent<GameController>();
        // The controller must already have filled the list, with ids equal to positions, so that
        // resize only cuts it short. The names are built from those ids: entry 4 becomes Bot4.
        controller->all_players.resize(static_cast<std::size_t>(fighters));
        for (PlayerData& fighter : controller->all_players)
            fighter.name = fighter.id == 0 ? "Ace" : "Bot" + std::to_string(fighter.id);
        boardObject = engine::GameObject::Create("Board");
        // Kept inactive while its containers and lists are filled, so the board does not wake half
        // wired.
        boardObject->SetActive(false);
        board = boardObject->AddComponent<KillInfoPlane>();
        board->teamObj = engine::GameObject::Create("Team", &boardObject->transform());
        board->soloObj = engine::GameObject::Create("Solo", &boardObject->transform());
        for (int i = 0; i < 8; ++i) {
            board->killInfoTeamList.emplace_back(Row("TeamRow" + std::to_string(i)));
            board->killInfoSoloList.emplace_back(Row("SoloRow" + std::to_string(i)));
        }
    }
    void TearDown() override
    {
        GameConfig::currentPlayerCount = 8;
        GameConst::GetInstance().isTeamMode = savedTeamMode;
        engine::KeyValueStore::InstallShared(std::move(previousStore));
    }

    // Needs boardObject, so the board must be created first. The rows hang directly under the
    // board and not under teamObj or soloObj.
    KillInfoPlaneItem* Row(const std::string& name)
    {
        engine::GameObject* object = engine::GameObject::Create(name, &boardObject->transform());
        auto* row = object->AddComponent<KillInfoPlaneItem>();
        row->playerRank = engine::GameObject::Create("Rank", &object->transform())->AddComponent<engine::Text>();
        row->playerName = engine::GameObject::Create("Name", &object->transform())->AddComponent<engine::Text>();
        row->playerKill = engine::GameObject::Create("Kills", &object->transform())->AddComponent<engine::Text>();
        row->zijiImg = engine::GameObject::Create("Self", &object->transform());
        return row;
    }
    // Only the row's own active flag decides "hidden"; a switched-off parent does not count.
    std::string Shown(const std::vector<engine::Ref<KillInfoPlaneItem>>& rows, std::size_t index) const
    {
        const KillInfoPlaneItem& row = *rows[index];
        if (!row.gameObject().activeSelf()) return "hidden";
        return row.playerRank->text + " " + row.playerName->text + " " + row.playerKill->text;
    }

    std::unique_ptr<engine::KeyValueStore> previousStore =
        engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
    engine::Runtime runtime;
    // Read when the fixture is constructed, before StartBattle overwrites the mode.
    const bool savedTeamMode = GameConst::GetInstance().isTeamMode;
    GameController* controller = nullptr;
    engine::GameObject* boardObject = nullptr;
    KillInfoPlane* board = nullptr;
};

// Ids 0 to 3 form the first side and fill rows 0 to 3: kills of 2, 5, 0 and 1 sort to 5, 2, 1 and
// 0. Ids 4 and 5 form the second side, whose ranks start again at 1 in row 4. Its other two places
// are empty, so rows 6 and 7 are hidden.
TEST_F(KillInfoPlaneTest, ATeamBoardListsEachSideMostKillsFirstAndHidesRowsWithoutAFighter)
{
    StartBattle(6, true);
    for (const auto& [id, kills] : std::vector<std::pair<int, int>>{{0, 2}, {1, 5}, {2, 0}, {3, 1}, {4, 7}, {5, 3}})
        controller->all_players[static_cast<std::size_t>(id)].kills = kills;
    board->Show();
    EXPECT_TRUE(board->teamObj->activeSelf());
    EXPECT_FALSE(board->soloObj->activeSelf());
    const auto& rows = board->killInfoTeamList;
    EXPECT_EQ(Shown(rows, 0), "1 Bot1 5");
    EXPECT_EQ(Shown(rows, 1), "2 Ace(YOU) 2");
    EXPECT_EQ(Shown(rows, 2), "3 Bot3 1");
    EXPECT_EQ(Shown(rows, 3), "4 Bot2 0");
    EXPECT_EQ(Shown(rows, 4), "1 Bot4 7");
    EXPECT_EQ(Shown(rows, 5), "2 Bot5 3");
    EXPECT_EQ(Shown(rows, 6), "hidden");
    EXPECT_EQ(Shown(rows, 7), "hidden");
    // The player has id 0 but is sorted into row 1, so the mark has to follow the fighter and not
    // the position.
    EXPECT_TRUE(rows[1]->zijiImg->activeSelf());
    EXPECT_FALSE(rows[0]->zijiImg->activeSelf());
}

TEST_F(KillInfoPlaneTest, AFreeForAllBoardListsEveryoneAndRefreshesWhenShownAgain)
{
    StartBattle(4, false);
    // The other three fighters stay level on no kills, so only the first row has an order worth
    // checking.
    controller->all_players[2].kills = 3;
    board->Show();
    EXPECT_FALSE(board->teamObj->activeSelf());
    EXPECT_EQ(Shown(board->killInfoSoloList, 0), "1 Bot2 3");
    EXPECT_EQ(Shown(board->killInfoSoloList, 4), "hidden");
    // Hiding the board and changing the score in between shows that Show sorts anew: 9 kills now
    // beat the 3 that led before.
    boardObject->SetActive(false);
    controller->all_players[3].kills = 9;
    board->Show();
    EXPECT_EQ(Shown(board->killInfoSoloList, 0), "1 Bot3 9");
}

} // namespace
} // namespace game
