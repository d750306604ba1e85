#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/match/GameConfig.h"
#include "game/match/GameController.h"
#include "game/match/GameControllerNormalMode.h"
#include "engine/core/Transform.h"
#include "game/hud/SimpleHUD.h"
#include "game/player/FPSPlayer.h"
#include "game/player/SmoothMouseLook.h"
#include "game/weapons/WeaponBehavior.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace game::testing {
namespace {

std::shared_ptr<const engine::AudioClip> Clip(const char* name)
{
    return std::make_shared<const engine::AudioClip>(name, 1, engine::AudioMixer::kDefaultSampleRate,
                                                     std::vector<float>(4800, 0.5f));
}

class FPSPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameConfig::currentPlayerCount = 8;
        player = engine::GameObject::Create("Player")->AddComponent<FPSPlayer>();
        runtime.Tick();
    }

    int PlayingVoices() { return runtime.GetSubsystem<engine::AudioSystem>()->mixer().playingVoices(); }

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

class FPSPlayerDeathTest : public FPSPlayerTest {
protected:
    void SetUp() override
    {
        FPSPlayerTest::SetUp();
        battle = engine::GameObject::Create("Battle")->AddComponent<GameController>();
        hud = engine::GameObject::Create("HUD")->AddComponent<SimpleHUD>();
        killer = engine::GameObject::Create("Killer");
        killer->transform().SetPosition(glm::vec3(10.0f, 5.0f, 10.0f));
        battle->all_players[6].characterObj = killer;
        auto* head = engine::GameObject::Create("Head");
        head->transform().SetParent(&player->transform());
        player->MouseLookComponent = head->AddComponent<SmoothMouseLook>();
    }

    GameController* battle = nullptr;
    SimpleHUD* hud = nullptr;
    engine::GameObject* killer = nullptr;
};

TEST_F(FPSPlayerDeathTest, TheDeathCameraTurnsToTheKillerKeepingOnlyItsYaw)
{
    player->ApplyDamage(150.0f, 6, nullptr, false, KillType::Sniper);
    ASSERT_TRUE(player->deathLook);
    runtime.Tick();
    const engine::Transform& look = player->MouseLookComponent->transform();
    EXPECT_NEAR(look.eulerAngles().y, 45.0f, 0.01f);
    EXPECT_NEAR(look.forward().y, 0.0f, 1e-5f);
    EXPECT_NE(hud->_revivalCallback, nullptr);
}

TEST_F(FPSPlayerDeathTest, ADeathWithoutAnAttackerStillOffersRevivalButLooksNowhere)
{
    player->MouseLookComponent->transform().SetEulerAngles(glm::vec3(10.0f, 30.0f, 0.0f));
    player->ApplyDamage(150.0f, -1, nullptr, false, KillType::Melee);
    runtime.Tick();
    EXPECT_FALSE(player->deathLook);
    EXPECT_EQ(player->deathLookObj, nullptr);
    EXPECT_NEAR(player->MouseLookComponent->transform().eulerAngles().y, 30.0f, 0.01f);
    EXPECT_EQ(battle->team1Kills + battle->team2Kills, 0);
    ASSERT_NE(hud->_revivalCallback, nullptr);
    hud->_revivalCallback(true);
    EXPECT_FLOAT_EQ(player->hitPoints, 100.0f);
}

TEST_F(FPSPlayerDeathTest, ARevivalIsAnsweredOnceAndRestoresAtMostAHundredPoints)
{
    struct Case {
        float maximum;
        float revived;
    };
    for (const Case c : {Case{200.0f, 100.0f}, Case{60.0f, 60.0f}}) {
        SCOPED_TRACE(c.maximum);
        player->maximumHitPoints = c.maximum;
        player->hitPoints = 50.0f;
        player->MaxshieldsPoints = 40.0f;
        player->ApplyDamage(150.0f, 6, nullptr, false, KillType::Sniper);
        ASSERT_NE(hud->_revivalCallback, nullptr);
        const auto answer = hud->_revivalCallback;
        answer(true);
        EXPECT_FLOAT_EQ(player->hitPoints, c.revived);
        EXPECT_FLOAT_EQ(player->ShieldsPoints, 40.0f);
        EXPECT_FALSE(player->deathLook);
        // Late or repeated answers change nothing.
        answer(false);
        answer(true);
        EXPECT_FALSE(player->ActiveDie());
        EXPECT_FLOAT_EQ(player->hitPoints, c.revived);
        player->ShieldsPoints = 0.0f;
    }
}

TEST_F(FPSPlayerTest, ASoloDeathWithoutAVideoIsFinalAndSoundsOnce)
{
    engine::GameObject::Create("Solo")->AddComponent<GameControllerNormalMode>();
    engine::GameObject::Create("HUD")->AddComponent<SimpleHUD>();
    player->otherfx = player->gameObject().AddComponent<engine::AudioSource>();
    player->otherfx->playOnAwake = false;
    player->die = Clip("die");
    player->ApplyDamage(150.0f, -1, nullptr, false, KillType::Melee);
    EXPECT_TRUE(player->ActiveDie());
    EXPECT_EQ(SimpleHUD::Instance()->_revivalCallback, nullptr);
    EXPECT_EQ(PlayingVoices(), 1);
    // Nothing answers for a final death: a stray answer does not bring the player back.
    player->IsRevival(true);
    EXPECT_LT(player->hitPoints, 1.0f);
}

TEST_F(FPSPlayerTest, HealingStopsAtTheMaximumAndNeverRaisesTheDead)
{
    struct Case {
        float before;
        float amount;
        float after;
    };
    for (const Case c : {Case{150.0f, 100.0f, 200.0f}, Case{50.0f, 50.0f, 100.0f}, Case{0.5f, 50.0f, 0.5f}}) {
        SCOPED_TRACE(c.before);
        player->hitPoints = c.before;
        player->HealPlayer(c.amount, false);
        EXPECT_FLOAT_EQ(player->hitPoints, c.after);
    }
}

TEST_F(FPSPlayerTest, RegenerationWaitsForItsDelayThenHealsAtItsRateUpToItsCap)
{
    player->regenerateHealth = true;
    player->ApplyDamage(50.0f, -1, nullptr, false, KillType::Melee);
    runtime.RunFor(6.9f);
    EXPECT_FLOAT_EQ(player->hitPoints, 50.0f);
    runtime.RunFor(1.1f);
    EXPECT_NEAR(player->hitPoints, 50.0f + 25.0f * 1.0f, 25.0f / 30.0f);
    runtime.RunFor(5.0f);
    // Regeneration stops at its own cap, not at the maximum.
    EXPECT_GE(player->hitPoints, 100.0f);
    EXPECT_LT(player->hitPoints, 101.0f);
}

TEST_F(FPSPlayerTest, TheLowHealthLoopSoundsOnlyBetweenOneAndTenPoints)
{
    auto* loop = engine::GameObject::Create("LowHealth")->AddComponent<engine::AudioSource>();
    loop->playOnAwake = false;
    loop->clip = Clip("heartbeat");
    player->lowHealthSound = loop;
    for (const auto& [points, sounding] : {std::pair{5.0f, true}, std::pair{50.0f, false}, std::pair{9.0f, true},
                                          std::pair{0.5f, false}}) {
        SCOPED_TRACE(points);
        player->hitPoints = points;
        runtime.Tick();
        EXPECT_EQ(loop->isPlaying(), sounding);
        EXPECT_TRUE(!sounding || loop->loop);
    }
}

TEST_F(FPSPlayerTest, TheHitMarkerShowsForAGunHitOnlyAndClearsAfterItsTime)
{
    auto* marker = engine::GameObject::Create("HitMarker");
    auto* weapon = engine::GameObject::Create("Gun")->AddComponent<WeaponBehavior>();
    weapon->SetEnabled(false);
    player->hitmarkerUiObj = marker;
    player->WeaponBehaviorComponent = weapon;
    marker->SetActive(false);

    player->UpdateHitTime();
    runtime.Tick();
    EXPECT_TRUE(marker->activeSelf());
    runtime.RunFor(0.2f);
    // A new hit re-arms the marker.
    player->UpdateHitTime();
    runtime.RunFor(0.25f);
    EXPECT_TRUE(marker->activeSelf());
    runtime.RunFor(0.1f);
    EXPECT_FALSE(marker->activeSelf());

    weapon->meleeSwingDelay = 0.2f;
    player->UpdateHitTime();
    runtime.Tick();
    EXPECT_FALSE(marker->activeSelf());
}

} // namespace
} // namespace game::testing
