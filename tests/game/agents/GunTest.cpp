/*
 * Tests the soldiers' weapons: volleys and reloading, grenade throws, bullet damage, the
 * ballistics of a throw and explosions. Tests that fire or explode something load the real
 * templates, which needs the game components registered first, and then set the few numbers the
 * expectation depends on. Bullets and blasts carry the shooter's id, and this id decides whom they
 * hurt. Timed rules are checked from both sides, just before and just after the limit.
 */
#include "AgentScene.h"

#include "engine/core/Quaternion.h"
#include "engine/data/Instantiate.h"
#include "game/GameComponents.h"
#include "game/agents/BulletScript.h"
#include "game/agents/CustomAIBehaviour.h"
#include "game/agents/ExplosionScript.h"
#include "game/agents/GrenadeScript.h"

#include <cmath>
#include <set>

namespace game::testing {
namespace {

class GunTest : public AgentScene {
protected:
    void SetUp() override
    {
        AgentScene::SetUp();
        // The templates contain game components, so these have to be registered before the first
        // Load.
        RegisterGameComponents();
    }

    static engine::Prefab Load(const char* path)
    {
        engine::Prefab prefab = engine::Resources::LoadPrefab(path);
        // An ASSERT cannot be used in a function that returns a value, so a failed load is
        // reported here and the test goes on.
        EXPECT_TRUE(prefab) << path;
        return prefab;
    }
};

TEST_F(GunTest, AVolleyHasOneRoundLessThanItsUpperBoundAtMostAndNeverMoreThanTheMagazine)
{
    Soldier soldier = MakeSoldier({});
    std::set<int> seen;
    // The upper bound is exclusive: the values run from 1 to 9 and 10 never comes. With 500 draws
    // it is next to impossible for one of the nine to be missed by chance.
    for (int draw = 0; draw < 500; ++draw) seen.insert(soldier.gun->RoundsThisVolley());
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // With three rounds left, the longer volleys are cut to the magazine.
    soldier.gun->currentBulletsUntilReload = 3;
    for (int draw = 0; draw < 100; ++draw) EXPECT_LE(soldier.gun->RoundsThisVolley(), 3);
}

TEST_F(GunTest, AnEmptyMagazineEndsTheVolleyAndReloadsBeforeTheNextPause)
{
    Soldier soldier = MakeSoldier({.position = {0.0f, 0.0f, 10.0f}});
    GunScript& gun = *soldier.gun;
    gun.bulletObject = Load("Templates/Enemies/SoldierBullet");
    // The exclusive upper bound makes this exactly five rounds, more than the two left, so the
    // magazine is what ends the volley.
    gun.minRoundsPerVolley = 5;
    gun.maxRoundsPerVolley = 6;
    gun.bulletsUntilReload = 5;
    gun.currentBulletsUntilReload = 2;
    runtime.Tick();
    gun.Awake();  // the volley bounds are taken at wake-up
    // Set a second time because Awake has run since, and the test needs exactly two rounds at the
    // start.
    gun.currentBulletsUntilReload = 2;
    soldier.target->CheckForLOSAwareness(false);
    ASSERT_TRUE(RunUntil(3.0f, [&] { return gun.IsReloading(); }));
    EXPECT_EQ(gun.currentBulletsUntilReload, 0) << "two rounds left, two fired";
    // The reload takes two seconds: it is still going at 1.9 s and done at 2.1 s, when the
    // magazine is back to bulletsUntilReload.
    runtime.RunFor(1.9f);
    EXPECT_TRUE(gun.IsReloading());
    runtime.RunFor(0.2f);
    EXPECT_FALSE(gun.IsReloading());
    EXPECT_EQ(gun.currentBulletsUntilReload, 5);
    EXPECT_TRUE(gun.isWaiting) << "then up to a second's pause";
}

struct GrenadeCase {
    const char* what;
    float distance;
    // Frames still to wait before a throw is allowed; -1 means the wait is over.
    int timer;
    int throwsLeft;
    float bearing;
    bool thrown;
};

TEST_F(GunTest, AGrenadeGoesOnlyAfterThirtyFramesAtFightingRangeAheadAndWhileThrowsRemain)
{
    // The first row is the one that throws, and each other row changes a single condition of it.
    const GrenadeCase cases[] = {
        {"at 20 m ahead", 20.0f, -1, 2, 0.0f, true},
        {"in the first frames", 20.0f, 5, 2, 0.0f, false},
        {"nearer than 10 m", 8.0f, -1, 2, 0.0f, false},
        {"farther than 50 m", 55.0f, -1, 2, 0.0f, false},
        {"no throws left", 20.0f, -1, 0, 0.0f, false},
        {"off to the side", 20.0f, -1, 2, 30.0f, false},
    };
    for (const GrenadeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Soldier soldier = MakeSoldier({.position = {0.0f, 0.0f, -30.0f}, .yaw = 180.0f});
        GunScript& gun = *soldier.gun;
        gun.secondaryFireObject = Load("Templates/Enemies/SoldierGrenade");
        // Above 1, so that the random draw cannot turn the throw down.
        gun.oddsToSecondaryFire = 1.01f;
        gun.timer = c.timer;
        gun.throwGrenadeTimes = c.throwsLeft;
        const float radians = c.bearing * 3.14159265f / 180.0f;
        // The soldier looks along -z, hence the minus. Bearing 0 at 20 m gives z = -50, and
        // bearing 30 gives about (10, 0, -47.3). The gun works from this remembered spot, so the
        // player can stay where it is.
        gun.lastPosTargetSeen = glm::vec3(0.0f, 0.0f, -30.0f) +
                                glm::vec3(std::sin(radians), 0.0f, -std::cos(radians)) * c.distance;
        EXPECT_EQ(gun.FireOneGrenade(), c.thrown);
        engine::Object::DestroyImmediate(soldier.root);
    }

    // Facing away from the player, so that it stays put.
    Soldier soldier = MakeSoldier({.position = {0.0f, 0.0f, -10.0f}, .yaw = 180.0f});
    GunScript& gun = *soldier.gun;
    gun.secondaryFireObject = Load("Templates/Enemies/SoldierGrenade");
    gun.oddsToSecondaryFire = 1.01f;
    gun.timer = -1;
    // 20 m straight ahead, the same as in the case that throws. The number of throws is left at
    // its default, which has to be two for the calls below.
    gun.lastPosTargetSeen = glm::vec3(0.0f, 0.0f, -30.0f);
    ASSERT_TRUE(gun.FireOneGrenade());
    EXPECT_EQ(soldier.brain->TacticalBehaviour()->kind(), AIBehaviour::ThrowGrenade);
    runtime.RunFor(3.9f);
    // The refused call must not restart the four seconds, or the one 0.2 s later would fail too.
    EXPECT_FALSE(gun.FireOneGrenade()) << "at most once every four seconds";
    runtime.RunFor(0.2f);
    EXPECT_TRUE(gun.FireOneGrenade()) << "its second and last";
    // Longer than the pause, so the refusal below can only come from the used-up throws.
    runtime.RunFor(4.1f);
    EXPECT_FALSE(gun.FireOneGrenade()) << "two per life";
}

TEST_F(GunTest, ABattleBulletHurtsThePlayerLessAtLowLevels)
{
    // The 16 points are divided by 5 up to level 0, by 3 at levels 1 and 2 and by 2 at levels 3
    // and 4; from level 5 they count in full.
    const std::pair<int, float> cases[] = {{-1, 3.2f}, {0, 3.2f}, {1, 16.0f / 3.0f}, {2, 16.0f / 3.0f},
                                           {3, 8.0f},  {4, 8.0f}, {5, 16.0f},        {12, 16.0f}};
    for (const auto& [level, dealt] : cases) EXPECT_FLOAT_EQ(BulletScript::PlayerDamageAtLevel(16.0f, level), dealt) << level;
}

TEST_F(GunTest, ABulletDoublesOnAnEnemyAgentAndSparesAFriendOfTheShooter)
{
    Soldier enemy = MakeSoldier({.position = {0.0f, 0.0f, 10.0f}, .team = 1, .name = "1"});
    Soldier friendOfShooter = MakeSoldier({.position = {5.0f, 0.0f, 10.0f}, .team = 0, .name = "6"});
    enemy.health->CloseGodMode();
    // Done for the friend as well, so that its untouched health shows the bullet spared it and not
    // that it was protected.
    friendOfShooter.health->CloseGodMode();
    runtime.Tick();
    for (const Soldier* victim : {&enemy, &friendOfShooter}) {
        // Starts 3 m before the victim at chest height. With the identity rotation the bullet
        // flies along +z, straight at the chest box.
        const glm::vec3 from = glm::vec3(victim->root->transform().position()) + glm::vec3(0.0f, 1.3f, -3.0f);
        engine::GameObject* bullet = engine::Instantiate(Load("Templates/Enemies/SoldierBullet"), from,
                                                         engine::Quaternion::identity);
        auto* script = bullet->GetComponent<BulletScript>();
        script->damage = 16.0f;
        // Fighter 5 shot it. Fighter 6 counts as a friend of his and fighter 1 as an enemy.
        script->bulletId = 5;
    }
    runtime.RunFor(0.1f);
    EXPECT_FLOAT_EQ(enemy.health->health, 100.0f - 32.0f);
    EXPECT_FLOAT_EQ(friendOfShooter.health->health, 100.0f);
}

TEST_F(GunTest, ASoloGunCreditsItsOwnAgentNeverThePlayer)
{
    // Keeps the default name, which is not a number, so its gun falls back to half of the 8
    // players, which is 4.
    Soldier unnamed = MakeSoldier({});
    Soldier named = MakeSoldier({.position = {3.0f, 0.0f, 10.0f}, .name = "6"});
    runtime.Tick();
    EXPECT_EQ(unnamed.gun->targetId, GameConfig::currentPlayerCount / 2);
    EXPECT_EQ(named.gun->targetId, 6);
}

TEST_F(GunTest, ATargetCloserThanTheCoverAllowanceIsShotAtAcrossCover)
{
    Soldier soldier = MakeSoldier({.position = {0.0f, 0.0f, 2.5f}});
    soldier.gun->bulletObject = Load("Templates/Enemies/SoldierBullet");
    soldier.gun->minRoundsPerVolley = 2;
    soldier.gun->maxRoundsPerVolley = 3;
    // Takes over the new volley bounds, as activation already woke the gun with the old ones. It
    // comes before the round count is set below.
    soldier.gun->Awake();
    // A low crate between them; the allowance (3 m) is longer than the whole line.
    MakeWall({0.0f, 0.3f, 1.2f}, {1.0f, 0.6f, 0.3f});
    runtime.Tick();
    soldier.target->CheckForLOSAwareness(true);
    soldier.gun->currentBulletsUntilReload = 10;
    // A falling round count is proof enough of a shot; where the bullet goes does not matter here.
    ASSERT_TRUE(RunUntil(1.0f, [&] { return soldier.gun->currentBulletsUntilReload < 10; }));
}

TEST_F(GunTest, AThrowIsAlwaysAFiniteShotThatLandsOnAFlatTarget)
{
    const float g = 9.81f;
    const glm::vec3 from(0.0f, 1.5f, 0.0f);
    const float flat = GrenadeScript::ThrowSpeed(from, {0.0f, 1.5f, 20.0f}, g);
    // For 20 m the squared speed is 20 * 9.81 = 196.2, a throw of about 14 m/s.
    EXPECT_NEAR(flat * flat / g, 20.0f, 0.2f) << "a 45-degree throw's range is v^2 / g";
    struct Case {
        const char* what;
        glm::vec3 to;
        float gravity;
    };
    // At 45 degrees the squared speed is g * d^2 / (d - h) for distance d and height h. It divides
    // by zero when h equals d, is negative when h is larger, and vanishes without gravity or
    // distance, so these targets need another way to throw.
    const Case awkward[] = {
        {"straight above", {0.0f, 6.0f, 0.0f}, g},
        {"higher than it is far", {0.0f, 12.0f, 5.0f}, g},
        {"as high as it is far", {0.0f, 6.5f, 5.0f}, g},
        {"no gravity", {0.0f, 1.5f, 20.0f}, 0.0f},
        {"its own position", from, g},
    };
    for (const Case& c : awkward) {
        SCOPED_TRACE(c.what);
        const float speed = GrenadeScript::ThrowSpeed(from, c.to, c.gravity);
        const glm::vec3 direction = GrenadeScript::ThrowDirection(from, c.to, c.gravity);
        EXPECT_TRUE(std::isfinite(speed));
        EXPECT_GT(speed, 0.0f);
        EXPECT_NEAR(glm::length(direction), 1.0f, 1e-4f);
        // The thrower's own position is left out, since normalizing a zero vector does not give a
        // direction.
        if (glm::distance(from, c.to) > 0.1f) {
            EXPECT_GT(glm::dot(direction, glm::normalize(c.to - from)), 0.99f) << "a direct lob toward the target";
        }
    }
}

TEST_F(GunTest, AnExplosionHurtsEachFighterOnceAndNothingBehindCover)
{
    Soldier open = MakeSoldier({.position = {0.0f, 0.0f, 12.0f}, .team = 1, .name = "1"});
    // A second hit box on the same agent.
    engine::GameObject* head = engine::GameObject::Create("HeadBox", &open.root->transform());
    head->SetLayer(13);
    head->transform().SetLocalPosition({0.0f, 1.7f, 0.0f});
    head->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.25f));
    // Both boxes lead to the same health, which is how the blast can tell that it has already hit
    // this agent.
    head->AddComponent<HitBox>()->myScript = open.health;
    Soldier covered = MakeSoldier({.position = {3.0f, 0.0f, 15.0f}, .team = 1, .name = "2"});
    // Lies across the line from the blast at (0, 14) to the covered soldier at (3, 15), who is
    // only 3.2 m away and would be hurt without it.
    MakeWall({2.0f, 1.0f, 14.0f}, {0.3f, 4.0f, 3.0f});
    // High enough to survive the blast, so that a double hit would show as 600 and not as a death.
    open.health->health = covered.health->health = 1000.0f;
    open.health->CloseGodMode();
    covered.health->CloseGodMode();
    runtime.Tick();

    engine::GameObject* blast = engine::Instantiate(Load("Templates/Enemies/SoldierExplosion"),
                                                    glm::vec3(0.0f, 0.0f, 14.0f), engine::Quaternion::identity);
    auto* explosion = blast->GetComponent<ExplosionScript>();
    explosion->damage = 200.0f;
    explosion->Explode(5);
    EXPECT_FLOAT_EQ(open.health->health, 800.0f) << "one agent, two hit boxes, one hit";
    EXPECT_FLOAT_EQ(covered.health->health, 1000.0f);
    EXPECT_FLOAT_EQ(player->hitPoints, 100.0f) << "14 m away";
}

TEST_F(GunTest, AnAgentsBlastReachesThePlayerInTheOpenButNotBehindCover)
{
    for (const bool covered : {false, true}) {
        SCOPED_TRACE(covered ? "behind a wall" : "in the open");
        player->hitPoints = 100.0f;
        // Stands at z = 2, halfway between the blast and the player.
        engine::GameObject* wall = covered ? &MakeWall({0.0f, 1.0f, 2.0f}, {4.0f, 4.0f, 0.3f})->gameObject() : nullptr;
        engine::GameObject* blast = engine::Instantiate(Load("Templates/Enemies/SoldierExplosion"),
                                                        glm::vec3(0.0f, 0.0f, 4.0f), engine::Quaternion::identity);
        blast->GetComponent<ExplosionScript>()->Explode(5);
        EXPECT_EQ(player->hitPoints < 100.0f, !covered) << player->hitPoints;
        // The blast goes as well, so that nothing of this pass can affect the next.
        engine::Object::DestroyImmediate(blast);
        if (wall) engine::Object::DestroyImmediate(wall);
        engine::Physics::SyncTransforms();
    }
}

} // namespace
} // namespace game::testing
