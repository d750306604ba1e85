#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/match/GameConfig.h"
#include "game/match/GameController.h"
#include "game/match/GameControllerNormalMode.h"
#include "game/player/FPSPlayer.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

class FPSPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameConfig::currentPlayerCount = 8;
        player = engine::GameObject::Create("Player")->AddComponent<FPSPlayer>();
        runtime.Tick();
    }

    engine::Runtime runtime;
    FPSPlayer* player = nullptr;
};

TEST_F(FPSPlayerTest, BulletTimeEasesDownHoldsForItsGameTimeAndEasesBack)
{
    player->ActivateBulletTime(2.0f);
    EXPECT_TRUE(player->bulletTimeActive);
    // 0.65 of scale at 3 per second of real time.
    runtime.RunFor(0.25f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.35f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f * 0.35f);

    // A second start while active neither restarts nor extends it.
    const float started = engine::Time::time();
    player->ActivateBulletTime(30.0f);
    while (player->bulletTimeActive && engine::Time::time() - started < 5.0f) runtime.Tick();
    EXPECT_FALSE(player->bulletTimeActive);
    EXPECT_LT(engine::Time::time() - started, 2.0f);

    runtime.RunFor(0.25f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
}

TEST_F(FPSPlayerTest, BulletTimeLastsItsDurationInGameTime)
{
    const float started = engine::Time::time();
    player->ActivateBulletTime(1.0f);
    while (player->bulletTimeActive) runtime.Tick();
    // Checked every 0.1 s: it ends within one check after the duration.
    const float lasted = engine::Time::time() - started;
    EXPECT_GE(lasted, 1.0f);
    EXPECT_LT(lasted, 1.1f + 1.0f / 60.0f);
}

TEST_F(FPSPlayerTest, DamageComesOffShieldsFirstUnlessIgnored)
{
    struct Case {
        const char* what;
        float shields;
        bool godMode;
        bool invulnerable;
        float damage;
        float hitPoints;
        float shieldsAfter;
    };
    const Case cases[] = {
        {"shields break and pass on the rest", 10.0f, false, false, 30.0f, 80.0f, 0.0f},
        {"shields hold all of it", 50.0f, false, false, 30.0f, 100.0f, 20.0f},
        {"no shields", 0.0f, false, false, 30.0f, 70.0f, 0.0f},
        {"god mode", 10.0f, true, false, 30.0f, 100.0f, 10.0f},
        {"invulnerable", 10.0f, false, true, 30.0f, 100.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->hitPoints = 100.0f;
        player->ShieldsPoints = c.shields;
        player->isGodMode = c.godMode;
        player->invulnerable = c.invulnerable;
        player->ApplyDamage(c.damage, 5, nullptr, false, KillType::ShotGun);
        EXPECT_FLOAT_EQ(player->hitPoints, c.hitPoints);
        EXPECT_FLOAT_EQ(player->ShieldsPoints, c.shieldsAfter);
    }
}

TEST_F(FPSPlayerTest, TeamMatesHurtOnlyOutsideTeamMode)
{
    auto* battle = engine::GameObject::Create("Battle")->AddComponent<GameController>();
    player->ApplyDamage(30.0f, 2, nullptr, false, KillType::ShotGun);
    EXPECT_FLOAT_EQ(player->hitPoints, 100.0f);
    player->ApplyDamage(30.0f, -1, nullptr, false, KillType::ShotGun);
    EXPECT_FLOAT_EQ(player->hitPoints, 70.0f);
    battle->IsTeamMode = false;
    player->ApplyDamage(30.0f, 2, nullptr, false, KillType::ShotGun);
    EXPECT_FLOAT_EQ(player->hitPoints, 40.0f);
}

TEST_F(FPSPlayerTest, ADeathInABattleIsReportedOnceWithTheKiller)
{
    auto* battle = engine::GameObject::Create("Battle")->AddComponent<GameController>();
    player->ApplyDamage(150.0f, 6, nullptr, false, KillType::Sniper);
    EXPECT_LT(player->hitPoints, 1.0f);
    EXPECT_EQ(battle->team2Kills, 1);
    // The revival offer, not the death, is what follows in a battle.
    EXPECT_FALSE(player->ActiveDie());

    player->ApplyDamage(50.0f, 6, nullptr, false, KillType::Sniper);
    EXPECT_EQ(battle->team2Kills, 1);
    EXPECT_FLOAT_EQ(player->hitPoints, -50.0f);
    player->showHpUnderZero = false;
    player->ApplyDamage(50.0f, 6, nullptr, false, KillType::Sniper);
    EXPECT_FLOAT_EQ(player->hitPoints, 0.0f);
}

TEST_F(FPSPlayerTest, ADeathInASoloMatchIsFinalAndEndsBulletTime)
{
    engine::GameObject::Create("Solo")->AddComponent<GameControllerNormalMode>();
    player->ActivateBulletTime(5.0f);
    player->ApplyDamage(99.5f, 3, nullptr, true, KillType::Melee);
    EXPECT_TRUE(player->ActiveDie());
    EXPECT_FALSE(player->bulletTimeActive);
}

} // namespace
} // namespace game::testing
