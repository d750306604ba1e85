/*
 * Checks how SimpleHUD reacts to kills, headshots and empty weapons. One call such as KillEvent
 * has to reach several places: the HUD's streak and banners, the counters of the GameManager, the
 * TaskManager and the shared store. The fixture wires only the fields these paths use and swaps in
 * an in-memory store before the HUD is created.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/archive/ArchiveData.h"
#include "game/hud/SimpleHUD.h"
#include "game/match/GameManager.h"
#include "game/progression/TaskManager.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class SimpleHUDTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousStore = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        engine::GameObject* root = engine::GameObject::Create("HUD");
        // Inactive until the banners and the text are assigned, so the HUD wakes fully wired.
        root->SetActive(false);
        hud = root->AddComponent<SimpleHUD>();
        manager = root->AddComponent<GameManager>();
        hud->_killShoot = Banner("Kill");
        hud->_headShoot = Banner("HeadShot");
        hud->_noBulletFirstPlane = Banner("NoBullet");
        hud->_killText = engine::GameObject::Create("KillText")->AddComponent<engine::Text>();
        root->SetActive(true);
    }

    void TearDown() override { engine::KeyValueStore::InstallShared(std::move(previousStore)); }

    static engine::GameObject* Banner(const char* name)
    {
        engine::GameObject* banner = engine::GameObject::Create(name);
        // Banners start hidden, so finding one active later proves that the HUD showed it.
        banner->SetActive(false);
        return banner;
    }

    engine::Runtime runtime;
    SimpleHUD* hud = nullptr;
    GameManager* manager = nullptr;
    std::unique_ptr<engine::KeyValueStore> previousStore;
};

TEST_F(SimpleHUDTest, KillsAndHeadshotsShareTheStreakButNotTheCounts)
{
    // The TaskManager is a shared instance that can carry counts over from earlier tests, so only
    // the differences are checked.
    const int tasksKills = TaskManager::Instance().killCount;
    const int taskHeadShots = TaskManager::Instance().headShotCount;
    hud->KillEvent();
    hud->HeadShootEvent();
    hud->KillEvent();
    // Kill, headshot, kill make a streak of 3, yet the managers count 2 kills and 1 headshot.
    // playerLifeKill is also 3 after two plain kills, so a kill copies the streak into it instead
    // of adding one.
    EXPECT_EQ(hud->_killContinueNum, 3);
    EXPECT_EQ(hud->playerLifeKill, 3);
    EXPECT_EQ(hud->_killText->text, "KILL x3");
    EXPECT_EQ(manager->killEnemyNum, 2);
    EXPECT_EQ(manager->headShotNum, 1);
    EXPECT_EQ(TaskManager::Instance().killCount - tasksKills, 2);
    EXPECT_EQ(TaskManager::Instance().headShotCount - taskHeadShots, 1);
    EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("killCount"), TaskManager::Instance().killCount);

    hud->HeadShootEvent();
    EXPECT_EQ(hud->playerLifeKill, 3) << "a headshot leaves the streak value the kill sounds read";
}

// Both banners appear at 0 s and the second kill comes at 0.8 s, so the kill banner lasts until
// 1.8 s: still up at 1.3 s, gone at 1.9 s. The headshot banner is not restarted by that kill; it
// is up at 1.3 s and gone by 1.6 s.
TEST_F(SimpleHUDTest, BannersHideAfterTheirTimeRestartedByEveryKill)
{
    hud->KillEvent();
    hud->HeadShootEvent();
    EXPECT_TRUE(hud->_killShoot->activeSelf());
    EXPECT_TRUE(hud->_headShoot->activeSelf());
    runtime.RunFor(0.8f);
    hud->KillEvent();
    runtime.RunFor(0.5f);
    EXPECT_TRUE(hud->_killShoot->activeSelf()) << "the second kill restarted the second";
    EXPECT_TRUE(hud->_headShoot->activeSelf());
    runtime.RunFor(0.3f);
    EXPECT_FALSE(hud->_headShoot->activeSelf());
    runtime.RunFor(0.3f);
    EXPECT_FALSE(hud->_killShoot->activeSelf());
}

TEST_F(SimpleHUDTest, TheOutOfAmmunitionHintIsShownAndRemembered)
{
    // If the flag were already set, the last check would pass without ShowNoBulletPlane having
    // stored anything, so the test stops here in that case.
    ASSERT_FALSE(ArchiveData::GetInstance().GetIsShowNoBullet());
    hud->ShowNoBulletPlane();
    EXPECT_TRUE(hud->_noBulletFirstPlane->activeSelf());
    EXPECT_TRUE(ArchiveData::GetInstance().GetIsShowNoBullet());
}

} // namespace
} // namespace game
