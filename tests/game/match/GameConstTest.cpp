/*
 * Checks what the map catalogue derives from the selected map: its scene, whether a battle map is
 * open, and the gold and tickets a solo level pays. The catalogue is one shared object, so the
 * tests select a map by writing its fields directly and then call the method in question. Progress
 * and unlock flags go through ArchiveData, for which the fixture puts an in-memory store in place
 * of the shared one. The four selection fields and the earlier store are put back after each test.
 */
#include "engine/store/KeyValueStore.h"
#include "game/archive/ArchiveData.h"
#include "game/match/GameConfig.h"
#include "game/match/GameConst.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game {
namespace {

class GameConstTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // InstallShared hands back the store that was in use; keeping it lets TearDown reinstall
        // the same one.
        previousStore = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        saved = {catalogue.currentMapName, catalogue.currentMapIndex, catalogue.isTeamMode, catalogue.currentNormalMapLevel};
    }
    void TearDown() override
    {
        catalogue.currentMapName = saved.name;
        catalogue.currentMapIndex = saved.index;
        catalogue.isTeamMode = saved.teamMode;
        catalogue.currentNormalMapLevel = saved.level;
        engine::KeyValueStore::InstallShared(std::move(previousStore));
    }

    struct Selection {
        std::string name;
        int index = 0;
        bool teamMode = true;
        int level = 1;
    };
    GameConst& catalogue = GameConst::GetInstance();
    Selection saved;
    std::unique_ptr<engine::KeyValueStore> previousStore;
};

TEST_F(GameConstTest, EachMapNameGivesItsSceneAndBattleMapsSetTheirIndexAndMode)
{
    struct Case {
        const char* map;
        const char* scene;
        int index;     // expected currentMapIndex afterwards (starting from 42)
        bool teamMode; // expected isTeamMode afterwards (starting from true)
    };
    // Index 42 and team mode true are markers: a row that still ends at 42 shows that GetSceneName
    // left the index alone. Since level1 to level4 end with true anyway, only level5 to level8
    // show the mode being written. An empty name, a number past the list and a capital L all fall
    // back to Demo 1.
    for (const Case& c : {Case{"NormalMap0", "Demo 11", 42, true}, Case{"NormalMap1", "Demo 9", 42, true},
                          Case{"NormalMap2", "Demo 4", 42, true}, Case{"NormalMap3", "Demo 8", 42, true},
                          Case{"NormalMap4", "Demo 5", 42, true}, Case{"NormalMap5", "Demo 6", 42, true},
                          Case{"NormalMap6", "Demo 7", 42, true}, Case{"NormalMap7", "Demo 12", 42, true},
                          Case{"level1", "Demo 1", 1, true}, Case{"level2", "Demo 10", 2, true},
                          Case{"level3", "Demo 2", 3, true}, Case{"level4", "Demo 3", 4, true},
                          Case{"level5", "Demo 2", 5, false}, Case{"level6", "Demo 10", 6, false},
                          Case{"level7", "Demo 3", 7, false}, Case{"level8", "Demo 1", 8, false},
                          Case{"", "Demo 1", 42, true}, Case{"NormalMap8", "Demo 1", 42, true},
                          Case{"Level1", "Demo 1", 42, true}}) {
        catalogue.currentMapName = c.map;
        catalogue.currentMapIndex = 42;
        catalogue.isTeamMode = true;
        EXPECT_EQ(catalogue.GetSceneName(), c.scene) << c.map;
        EXPECT_EQ(catalogue.currentMapIndex, c.index) << c.map;
        EXPECT_EQ(catalogue.isTeamMode, c.teamMode) << c.map;
    }
}

TEST_F(GameConstTest, AnUnknownNameLeavesAFreeForAllSelectionAsItWas)
{
    catalogue.currentMapName = "level8";
    catalogue.GetSceneName();
    catalogue.currentMapName = "nowhere";
    EXPECT_EQ(catalogue.GetSceneName(), "Demo 1");
    EXPECT_EQ(catalogue.currentMapIndex, 8);
    EXPECT_FALSE(catalogue.isTeamMode);
}

TEST_F(GameConstTest, BattleMapsOpenByIndexBySoloProgressOrByTheirUnlockFlag)
{
    ArchiveData& archive = ArchiveData::GetInstance();
    // A true result means the map is open. With nothing stored, these five are open by index
    // alone.
    for (int index : {0, 1, 2, 5, 6}) EXPECT_TRUE(catalogue.CheckIsLocked(index)) << index;
    for (int index : {3, 4, 7, 8, 9}) EXPECT_FALSE(catalogue.CheckIsLocked(index)) << index;

    struct Case {
        int index;
        const char* soloMap;
    };
    // The stored solo level has to reach 5: at 4 map 3 stays closed, at 5 it opens. Every row uses
    // a different solo map, so progress stored for one row cannot open the next.
    for (const Case& c : {Case{3, "NormalMap0"}, Case{4, "NormalMap1"}, Case{7, "NormalMap2"}, Case{8, "NormalMap3"}}) {
        archive.SetMapLevel(c.soloMap, 4);
        EXPECT_FALSE(catalogue.CheckIsLocked(c.index)) << c.index;
        archive.SetMapLevel(c.soloMap, 5);
        EXPECT_TRUE(catalogue.CheckIsLocked(c.index)) << c.index;
    }
    archive.SetIsUnLockedNum("level9", 1);
    EXPECT_TRUE(catalogue.CheckIsLocked(9));
    // Going from 1 to 2 closes the map again, so a larger flag does not count as unlocked.
    archive.SetIsUnLockedNum("level9", 2);
    EXPECT_FALSE(catalogue.CheckIsLocked(9));
}

TEST_F(GameConstTest, LevelRewardsPayMoreTheFirstTimeAndTicketsOnEveryFifthLevel)
{
    catalogue.currentMapName = "NormalMap2";
    struct Case {
        int storedLevel; // highest level reached on the map
        int level;       // level selected and rewarded
        int gold;
        int tickets;
    };
    // While the stored level is not above the rewarded one, gold is 1000 + 500 * level: level 4
    // pays 3000 with 4 stored, but 1000 once 5 is stored. Tickets come only with that first
    // payment, on levels 4, 9, 14 and 19, as (level + 1) / 5 + 1, so level 9 pays 3.
    for (const Case& c : {Case{0, 0, 1000, 0}, Case{5, 0, 1000, 0}, Case{3, 3, 2500, 0}, Case{4, 4, 3000, 2},
                          Case{5, 4, 1000, 0}, Case{9, 9, 5500, 3}, Case{10, 9, 1000, 0}, Case{14, 14, 8000, 4},
                          Case{19, 19, 10500, 5}, Case{0, 19, 10500, 5}}) {
        ArchiveData::GetInstance().SetMapLevel("NormalMap2", c.storedLevel);
        catalogue.currentNormalMapLevel = c.level;
        EXPECT_EQ(GameConfig::EachLevelGoldReward(c.level), c.gold) << c.storedLevel << " " << c.level;
        EXPECT_EQ(GameConfig::EachLevelTicketsReward(c.level), c.tickets) << c.storedLevel << " " << c.level;
    }
}

} // namespace
} // namespace game
