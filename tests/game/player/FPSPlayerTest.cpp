/*
 * Exercises the player component: bullet time, damage and shields, death and revival, healing,
 * melee blocking, and the camera, marker and sound feedback of a hit. The base fixture creates the
 * player alone, and tests add just the partners they need, such as a game controller, HUD, weapon
 * or walker. Which partners exist matters: a death in a battle leads to a revival offer, while one
 * in a solo match is final. Tests set public fields, call a method such as ApplyDamage and read
 * the fields back, ticking the runtime where the effect comes with a later frame.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "game/match/GameConfig.h"
#include "game/match/GameController.h"
#include "game/match/GameControllerNormalMode.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/hud/SimpleHUD.h"
#include "engine/ui/Image.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/InputControl.h"
#include "game/player/LevelLoadFade.h"
#include "game/player/SmoothMouseLook.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace game::testing {
namespace {

// One channel of 4800 equal samples. The tests never look at the samples, only at whether a clip
// plays, which they see from the voice count, isPlaying or the clip's reference count.
std::shared_ptr<const engine::AudioClip> Clip(const char* name)
{
    return std::make_shared<const engine::AudioClip>(name, 1, engine::AudioMixer::kDefaultSampleRate,
                                                     std::vector<float>(4800, 0.5f));
}

class FPSPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before a game controller is created. In the battles below attacker 2 is a team mate
        // and attacker 6 an opponent.
        GameConfig::currentPlayerCount = 8;
        player = engine::GameObject::Create("Player")->AddComponent<FPSPlayer>();
        // The player has to start before its shields are cleared, because starting fills them from
        // the stored equipment.
        runtime.Tick();
        // The stored equipment's armour would blur every point count below.
        player->ShieldsPoints = 0.0f;
        player->MaxshieldsPoints = 0.0f;
    }

    // Counts the voices of the whole mixer, whichever source started them.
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
    // The scale falls from 1 to 0.35, and 0.65 / 3 is about 0.22 s, so 0.25 s is enough to arrive.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.35f);
    // The fixed step shrinks along with the scale, to 0.007 s, so physics keeps the same number of
    // steps per real second.
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f * 0.35f);

    // A second start while active neither restarts nor extends it.
    const float started = engine::Time::time();
    // Had the 30 s been accepted, the loop below would give up after 5 s of game time with bullet
    // time still active.
    player->ActivateBulletTime(30.0f);
    while (player->bulletTimeActive && engine::Time::time() - started < 5.0f) runtime.Tick();
    EXPECT_FALSE(player->bulletTimeActive);
    // Less than the full 2 s, because part of the duration had already passed when the clock was
    // read.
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
    // The duration plus one check interval makes 1.1 s, and 1/60 s allows for one more frame.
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
    // Shields of 10 take 10 of the 30 damage and pass on 20, leaving 80 points; shields of 50
    // absorb it all and keep 20. God mode and invulnerable spare the shields as well as the
    // points.
    const Case cases[] = {
        {"shields break and pass on the rest", 10.0f, false, false, 30.0f, 80.0f, 0.0f},
        {"shields hold all of it", 50.0f, false, false, 30.0f, 100.0f, 20.0f},
        {"no shields", 0.0f, false, false, 30.0f, 70.0f, 0.0f},
        {"god mode", 10.0f, true, false, 30.0f, 100.0f, 10.0f},
        {"invulnerable", 10.0f, false, true, 30.0f, 100.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets points and shields afresh, because the hit of the case before has changed
        // them.
        player->hitPoints = 100.0f;
        player->ShieldsPoints = c.shields;
        player->isGodMode = c.godMode;
        player->invulnerable = c.invulnerable;
        // No controller exists in this scene, so attacker 5 brings no team rule into play.
        player->ApplyDamage(c.damage, 5, nullptr, false, KillType::ShotGun);
        EXPECT_FLOAT_EQ(player->hitPoints, c.hitPoints);
        EXPECT_FLOAT_EQ(player->ShieldsPoints, c.shieldsAfter);
    }
}

TEST_F(FPSPlayerTest, TeamMatesHurtOnlyOutsideTeamMode)
{
    auto* battle = engine::GameObject::Create("Battle")->AddComponent<GameController>();
    // The controller starts in team mode, where a hit from team mate 2 does nothing. The same hit
    // takes 30 points once IsTeamMode is off.
    player->ApplyDamage(30.0f, 2, nullptr, false, KillType::ShotGun);
    EXPECT_FLOAT_EQ(player->hitPoints, 100.0f);
    // An index of -1 means there is no attacker, so it is nobody's team mate and the damage counts
    // even in team mode.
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
    // A player is dead below 1 point, not only at 0 or less.
    EXPECT_LT(player->hitPoints, 1.0f);
    EXPECT_EQ(battle->team2Kills, 1);
    // The revival offer, not the death, is what follows in a battle.
    EXPECT_FALSE(player->ActiveDie());

    player->ApplyDamage(50.0f, 6, nullptr, false, KillType::Sniper);
    EXPECT_EQ(battle->team2Kills, 1);
    // The first hit left 100 - 150 = -50. A hit on a dead player takes nothing more and scores no
    // second kill.
    EXPECT_FLOAT_EQ(player->hitPoints, -50.0f);
    player->showHpUnderZero = false;
    player->ApplyDamage(50.0f, 6, nullptr, false, KillType::Sniper);
    // With showHpUnderZero off, a further hit brings the negative count up to 0 instead of leaving
    // it.
    EXPECT_FLOAT_EQ(player->hitPoints, 0.0f);
}

TEST_F(FPSPlayerTest, ADeathInASoloMatchIsFinalAndEndsBulletTime)
{
    engine::GameObject::Create("Solo")->AddComponent<GameControllerNormalMode>();
    player->ActivateBulletTime(5.0f);
    // 99.5 off 100 leaves half a point, which is above zero but still a death.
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
        // Equal x and z distances from the player at the origin make a yaw of 45 degrees. The
        // height of 5 would tilt the view upwards if pitch were kept, which the check on the
        // forward vector rules out.
        killer->transform().SetPosition(glm::vec3(10.0f, 5.0f, 10.0f));
        // The slot matches the attacker index 6 that the tests pass to ApplyDamage, and this is
        // how the killer's object is found from that index.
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
    // The death only records whom to look at; the view turns when the player updates.
    runtime.Tick();
    const engine::Transform& look = player->MouseLookComponent->transform();
    EXPECT_NEAR(look.eulerAngles().y, 45.0f, 0.01f);
    EXPECT_NEAR(look.forward().y, 0.0f, 1e-5f);
    // The HUD holding a callback is the sign that a revival was offered.
    EXPECT_NE(hud->_revivalCallback, nullptr);
}

TEST_F(FPSPlayerDeathTest, ADeathWithoutAnAttackerStillOffersRevivalButLooksNowhere)
{
    // A yaw of 30 degrees that has to survive the tick, which shows that nothing turned the view.
    player->MouseLookComponent->transform().SetEulerAngles(glm::vec3(10.0f, 30.0f, 0.0f));
    player->ApplyDamage(150.0f, -1, nullptr, false, KillType::Melee);
    runtime.Tick();
    EXPECT_FALSE(player->deathLook);
    EXPECT_EQ(player->deathLookObj, nullptr);
    EXPECT_NEAR(player->MouseLookComponent->transform().eulerAngles().y, 30.0f, 0.01f);
    // Without an attacker neither side is credited with the kill.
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
    // A revival gives the smaller of 100 and the maximum: 100 points for a maximum of 200, but 60
    // for a maximum of 60. Shields come back to their own maximum of 40.
    for (const Case c : {Case{200.0f, 100.0f}, Case{60.0f, 60.0f}}) {
        SCOPED_TRACE(c.maximum);
        player->maximumHitPoints = c.maximum;
        player->hitPoints = 50.0f;
        player->MaxshieldsPoints = 40.0f;
        player->ApplyDamage(150.0f, 6, nullptr, false, KillType::Sniper);
        ASSERT_NE(hud->_revivalCallback, nullptr);
        // Copied so that the same offer can be answered three times, whatever becomes of the HUD's
        // field after the first answer.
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
        // The refilled shields are emptied again, so that the next case takes its hit under the
        // same conditions as the first.
        player->ShieldsPoints = 0.0f;
    }
}

TEST_F(FPSPlayerDeathTest, ARevivalRefillsTheWeaponsButTheSixthAndClearsTheDeathDrop)
{
    auto* inventory = engine::GameObject::Create("Weapons", &player->transform())->AddComponent<PlayerWeapons>();
    runtime.Tick();
    std::vector<WeaponBehavior*> weapons;
    // Seven weapons put a refilled neighbour on each side of index 5, so an exemption that reached
    // too far in either direction would show.
    for (int i = 0; i < 7; ++i) {
        engine::GameObject* weapon = engine::GameObject::Create("Weapon", &inventory->transform());
        // On an inactive object the weapon does not start, so the zeros written below stand until
        // the revival refills them.
        weapon->SetActive(false);
        weapons.push_back(weapon->AddComponent<WeaponBehavior>());
        weapons.back()->ammo = 0;
        weapons.back()->bulletsLeft = 0;
        inventory->weaponOrder.emplace_back(weapon);
    }
    inventory->deadDropped = true;
    player->ApplyDamage(150.0f, 6, nullptr, false, KillType::Sniper);
    hud->_revivalCallback(true);
    EXPECT_FALSE(inventory->deadDropped);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Index 5, the sixth weapon, gets neither reserve ammo nor a full clip back; the others
        // get both.
        EXPECT_EQ(weapons[i]->ammo, i == 5 ? 0 : weapons[i]->maxAmmo);
        EXPECT_EQ(weapons[i]->bulletsLeft, i == 5 ? 0 : weapons[i]->bulletsPerClip);
    }
}

TEST_F(FPSPlayerTest, TheBulletTimeButtonTogglesItAndSpeedsTheWalkerMeanwhile)
{
    player->gameObject().AddComponent<InputControl>();
    auto* walker = player->gameObject().AddComponent<FPSRigidBodyWalker>();
    player->FPSWalkerComponent = walker;
    runtime.Tick();
    // One press takes two ticks, down and then up, so that the next press is seen as a new one.
    auto press = [this] {
        engine::InputFeed::SetButton(InputControl::kBulletTimeButton, true);
        runtime.Tick();
        engine::InputFeed::SetButton(InputControl::kBulletTimeButton, false);
        runtime.Tick();
    };
    press();
    EXPECT_TRUE(player->bulletTimeActive);
    // The walker's speed doubles as soon as bullet time starts and returns on the second press,
    // both before the time scale has finished easing.
    EXPECT_FLOAT_EQ(walker->moveSpeedMult, 2.0f);
    runtime.RunFor(0.5f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.35f);
    press();
    EXPECT_FALSE(player->bulletTimeActive);
    EXPECT_FLOAT_EQ(walker->moveSpeedMult, 1.0f);
    runtime.RunFor(0.5f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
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
    // A HUD exists in this scene, so the empty callback means that no revival was offered, not
    // that there was nothing to show it.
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
    // 150 + 100 stops at the maximum of 200 and 50 + 50 fits in full. Half a point counts as dead,
    // so healing leaves it alone.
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
    // Just short of the 7 s delay, so not a single step of healing may have happened yet.
    runtime.RunFor(6.9f);
    EXPECT_FLOAT_EQ(player->hitPoints, 50.0f);
    runtime.RunFor(1.1f);
    // 8 s after the hit, healing has run for 1 s at 25 points per second, which gives 75. The
    // tolerance of 25 / 30 equals two frames of healing at 60 frames per second.
    EXPECT_NEAR(player->hitPoints, 50.0f + 25.0f * 1.0f, 25.0f / 30.0f);
    runtime.RunFor(5.0f);
    // Regeneration stops at its own cap, not at the maximum.
    EXPECT_GE(player->hitPoints, 100.0f);
    // The last step may overshoot the cap, but one frame at 25 points per second adds less than
    // half a point.
    EXPECT_LT(player->hitPoints, 101.0f);
}

TEST_F(FPSPlayerTest, TheLowHealthLoopSoundsOnlyBetweenOneAndTenPoints)
{
    auto* loop = engine::GameObject::Create("LowHealth")->AddComponent<engine::AudioSource>();
    // Off, so that the loop sounds only when the player starts it.
    loop->playOnAwake = false;
    loop->clip = Clip("heartbeat");
    player->lowHealthSound = loop;
    // One source goes through all four values in turn, so stopping is tested as well as starting.
    // At half a point the player is dead and the loop falls silent, although the count is below
    // ten.
    for (const auto& [points, sounding] : {std::pair{5.0f, true}, std::pair{50.0f, false}, std::pair{9.0f, true},
                                          std::pair{0.5f, false}}) {
        SCOPED_TRACE(points);
        player->hitPoints = points;
        runtime.Tick();
        EXPECT_EQ(loop->isPlaying(), sounding);
        // Looping matters only while the sound plays, so the silent cases pass here by themselves.
        EXPECT_TRUE(!sounding || loop->loop);
    }
}

TEST_F(FPSPlayerTest, TheHitMarkerShowsForAGunHitOnlyAndClearsAfterItsTime)
{
    auto* marker = engine::GameObject::Create("HitMarker");
    auto* weapon = engine::GameObject::Create("Gun")->AddComponent<WeaponBehavior>();
    // Disabled, the weapon does not update itself and only lends its fields to the player.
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
    // By now 0.45 s have passed since the first hit but 0.25 s since the second, so the marker
    // would be gone if the second hit had not re-armed it. It goes out within 0.35 s of that
    // second hit.
    runtime.RunFor(0.25f);
    EXPECT_TRUE(marker->activeSelf());
    runtime.RunFor(0.1f);
    EXPECT_FALSE(marker->activeSelf());

    // A swing delay above zero makes this a melee weapon, whose hits leave the marker hidden.
    weapon->meleeSwingDelay = 0.2f;
    player->UpdateHitTime();
    runtime.Tick();
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(FPSPlayerDeathTest, ARevivedPlayerReturnsToTheBattleUnderThreeSecondsOfProtection)
{
    // The return runs through the battle, so the battle has to be in progress and know its player;
    // the test sets both by hand.
    battle->curStatu = GameStatu::INGAME;
    battle->m_Player = player;
    player->ApplyDamage(150.0f, 6, nullptr, false, KillType::Sniper);
    hud->_revivalCallback(true);
    runtime.RunFor(0.2f);
    EXPECT_TRUE(player->isGodMode);
    player->ApplyDamage(30.0f, 6, nullptr, false, KillType::Sniper);
    // The hit of 30 lands during the protection and takes nothing from the revived 100 points.
    EXPECT_FLOAT_EQ(player->hitPoints, 100.0f);
    // Together with the 0.2 s before, this passes the three seconds of protection.
    runtime.RunFor(3.0f);
    EXPECT_FALSE(player->isGodMode);
}

class FPSPlayerBlockTest : public FPSPlayerTest {
protected:
    void SetUp() override
    {
        FPSPlayerTest::SetUp();
        weapon = engine::GameObject::Create("Sword")->AddComponent<WeaponBehavior>();
        weapon->SetEnabled(false);
        // With zoomIsBlock set, the player's zoomed flag means a raised block, and onlyBlockMelee
        // lets every other kind of hit through it.
        weapon->zoomIsBlock = true;
        weapon->onlyBlockMelee = true;
        player->WeaponBehaviorComponent = weapon;
        attacker = engine::GameObject::Create("Attacker");
    }

    WeaponBehavior* weapon = nullptr;
    engine::GameObject* attacker = nullptr;
};

TEST_F(FPSPlayerBlockTest, AFacedMeleeHitOnARaisedBlockLosesItsShare)
{
    struct Case {
        const char* what;
        glm::vec3 from;
        bool zoomed;
        bool melee;
        float sinceShot;
        float hitPoints;
    };
    // A block halves the damage: 30 becomes 15 and leaves 85 points. The player stands at the
    // origin facing along positive z, so an attacker at (5, 0, 1) is about 79 degrees off to the
    // side and outside the covered angle. Each of the other failing rows breaks a single condition
    // of the first one.
    const Case cases[] = {
        {"blocked from the front", {0.0f, 0.0f, 5.0f}, true, true, 1.0f, 85.0f},
        {"from behind", {0.0f, 0.0f, -5.0f}, true, true, 1.0f, 70.0f},
        {"beside, outside the coverage", {5.0f, 0.0f, 1.0f}, true, true, 1.0f, 70.0f},
        {"block not raised", {0.0f, 0.0f, 5.0f}, false, true, 1.0f, 70.0f},
        {"a bullet on a melee-only block", {0.0f, 0.0f, 5.0f}, true, false, 1.0f, 70.0f},
        {"just swung", {0.0f, 0.0f, 5.0f}, true, true, 0.05f, 70.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->hitPoints = 100.0f;
        player->blockState = false;
        player->zoomed = c.zoomed;
        // Cleared so that the pain colour of one case does not carry over into the next.
        player->painFadeColor = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
        // Dates the last swing back from now. A swing 0.05 s ago is too recent for the block to
        // work, while one a full second ago is not.
        weapon->shootStartTime = engine::Time::time() - c.sinceShot;
        attacker->transform().SetPosition(c.from);
        player->ApplyDamage(30.0f, -1, &attacker->transform(), c.melee, KillType::Melee);
        EXPECT_FLOAT_EQ(player->hitPoints, c.hitPoints);
        // Only the blocked case expects 85, so that value marks it. The exact comparison holds
        // because it tests the table's own literal.
        EXPECT_EQ(player->blockState, c.hitPoints == 85.0f);
        // The hit breaks a raised block either way.
        EXPECT_FALSE(player->zoomed);
    }
}

TEST_F(FPSPlayerBlockTest, ABlockHoldsWhenHitsDoNotCancelItAndShowsNoPain)
{
    // With the flag off, a blocked hit still loses its half, but the block stays raised and
    // blockState is not set.
    weapon->hitCancelsBlock = false;
    auto* overlay = engine::GameObject::Create("Pain");
    player->painFadeObj = overlay;
    player->painFadeColor = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    player->zoomed = true;
    attacker->transform().SetPosition(glm::vec3(0.0f, 0.0f, 5.0f));
    player->ApplyDamage(30.0f, -1, &attacker->transform(), true, KillType::Melee);
    EXPECT_FLOAT_EQ(player->hitPoints, 85.0f);
    EXPECT_TRUE(player->zoomed);
    EXPECT_FALSE(player->blockState);
    // The overlay started fully transparent and has to stay so, as a blocked hit adds no pain
    // colour.
    EXPECT_FLOAT_EQ(player->painFadeColor.a, 0.0f);
}

TEST_F(FPSPlayerBlockTest, ABlockedHitKicksTheCameraASixthOfAHardHit)
{
    auto* view = engine::GameObject::Create("View");
    // The player is never handed this camera; the tag makes it the main camera, which is the one
    // that gets kicked.
    view->SetTag("MainCamera");
    auto* camera = view->AddComponent<engine::Camera>();
    attacker->transform().SetPosition(glm::vec3(0.0f, 0.0f, 5.0f));
    // Measures how far one 100-point hit turns the camera. Each call starts from the identity
    // rotation and the same random seed, so the raised block is the only difference between two
    // results.
    const auto kickAngle = [&](bool raised) {
        camera->transform().SetLocalRotation(engine::Quaternion::identity);
        player->zoomed = raised;
        engine::Random::InitState(7);
        player->ApplyDamage(100.0f, -1, &attacker->transform(), true, KillType::Melee);
        // An unblocked hit can use up all 100 points, so they are restored well above the damage
        // and the next call finds a living player.
        player->hitPoints = 1000.0f;
        return engine::Quaternion::Angle(engine::Quaternion::identity, camera->transform().localRotation());
    };
    const float hard = kickAngle(false);
    const float blocked = kickAngle(true);
    EXPECT_GT(hard, 0.0f);
    // The kick strengths 0.15 and 0.025 stand in a ratio of 6, and with equal seeds the angles
    // have to show the same ratio.
    EXPECT_NEAR(hard / blocked, 0.15f / 0.025f, 0.01f);

    // Only a blocked hit throws sparks, one burst of the rounded rate.
    auto* sparks = engine::GameObject::Create("Sparks")->AddComponent<engine::ParticleSystem>();
    sparks->emission.rateOverTime = 12.4f;
    player->blockParticles = &sparks->gameObject();
    // Comparing counts around each hit leaves out any particles that were already there. The rate
    // of 12.4 rounds to a burst of 12.
    const int sparksBefore = sparks->particleCount();
    kickAngle(false);
    EXPECT_EQ(sparks->particleCount(), sparksBefore);
    kickAngle(true);
    EXPECT_EQ(sparks->particleCount() - sparksBefore, 12);
}

TEST_F(FPSPlayerTest, PainSoundsFollowTheHitAndWaitBetweenThemselves)
{
    player->otherfx = player->gameObject().AddComponent<engine::AudioSource>();
    player->otherfx->playOnAwake = false;
    player->painBig = Clip("big");
    player->painLittle = Clip("little");
    struct Case {
        float hitPointsBefore;
        float damage;
        bool big;
    };
    // A hit of 35 is big on its own. A hit of 20 is big when it strikes a player at 30 points, but
    // little at 80.
    for (const Case c : {Case{100.0f, 35.0f, true}, Case{30.0f, 20.0f, true}, Case{80.0f, 20.0f, false}}) {
        SCOPED_TRACE(c.damage);
        player->hitPoints = c.hitPointsBefore;
        // A timer in the past lets the first hit of the case sound at once.
        player->gotHitTimer = -1.0f;
        const long bigHolders = player->painBig.use_count();
        const long littleHolders = player->painLittle.use_count();
        player->ApplyDamage(c.damage, -1, nullptr, false, KillType::Melee);
        // The mixer holds the clip it plays.
        EXPECT_EQ(player->painBig.use_count() - bigHolders, c.big ? 1 : 0);
        EXPECT_EQ(player->painLittle.use_count() - littleHolders, c.big ? 0 : 1);

        const int voices = PlayingVoices();
        player->hitPoints = 100.0f;
        // Follows in the same frame, while the wait set by the first hit still runs, so it hurts
        // without adding a voice.
        player->ApplyDamage(5.0f, -1, nullptr, false, KillType::Melee);
        EXPECT_EQ(PlayingVoices(), voices);
        // No time has passed since the hit, so the difference is the whole wait, which has to lie
        // between 0.5 and 0.75 s.
        EXPECT_GE(player->gotHitTimer - engine::Time::time(), 0.5f);
        EXPECT_LE(player->gotHitTimer - engine::Time::time(), 0.75f);
    }
}

TEST_F(FPSPlayerTest, ARestartStopsFiringAndWalkingAndFadesOutAtFullSpeed)
{
    auto* screen = engine::GameObject::Create("Fade");
    auto* image = screen->AddComponent<engine::Image>();
    player->levelLoadFadeRef = screen->AddComponent<LevelLoadFade>();
    auto* walker = player->gameObject().AddComponent<FPSRigidBodyWalker>();
    // Gives the walker a forward input for the restart to clear.
    walker->inputY = 1.0f;
    player->FPSWalkerComponent = walker;
    auto* weapon = engine::GameObject::Create("Gun")->AddComponent<WeaponBehavior>();
    weapon->SetEnabled(false);
    weapon->shooting = true;
    player->WeaponBehaviorComponent = weapon;
    // The scale of bullet time, so that the restart has something to put back to 1.
    engine::Time::SetTimeScale(0.35f);

    player->RestartMap();
    EXPECT_TRUE(player->restarting);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(weapon->shooting);
    EXPECT_FLOAT_EQ(walker->inputY, 0.0f);
    EXPECT_TRUE(walker->cancelSprint);
    runtime.RunFor(0.6f);
    // About half faded after 0.6 s; the tolerance covers a few frames.
    EXPECT_NEAR(image->color.a, 0.5f, 0.05f);

    // A final death stops the fade where it is.
    player->Die();
    const float held = image->color.a;
    // At the rate seen above, 0.3 s would add about a quarter to the alpha, so an unchanged value
    // shows that the fade has stopped.
    runtime.RunFor(0.3f);
    EXPECT_FLOAT_EQ(image->color.a, held);
}

} // namespace
} // namespace game::testing
