/*
 * Follows a hit on one body part through to the agent that owns it. The tests use the EnemyScene
 * fixture's soldier, whose parts share one health record, and strike a part through its damage
 * calls. They then read the health, the part's damage sum for the frame and the kill counters.
 * Several results depend on frames: the damage sum, the one-hit limit of a blast and the push on a
 * killed body change over at a tick.
 */
#include "EnemyScene.h"

namespace game::testing {
namespace {

using HitBoxTest = EnemyScene;

TEST_F(HitBoxTest, ThePartsMultiplierScalesTheHitAndOnlyExactlyThreeIsAHeadshot)
{
    struct Case {
        float multiplier;
        float damage;
        float dealt;
        bool headShot;
    };
    const Case cases[] = {
        {1.0f, 20.0f, 20.0f, false},
        {0.75f, 20.0f, 15.0f, false},
        {3.0f, 20.0f, 60.0f, true},
        {2.999f, 50.0f, 149.95f, false},
        {3.0f, 40.0f, 120.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplier);
        // The manager is shared by all the cases, so its counters are compared as differences from
        // here.
        const int headShots = manager->headShotNum;
        const int kills = manager->killEnemyNum;
        Soldier soldier = MakeSoldier();
        // Without shields the health takes the whole hit, so 20 at 0.75 leaves 85.
        soldier.health->shields = 0.0f;
        soldier.chest->damageMultiplyer = c.multiplier;
        soldier.chest->Damage(c.damage, 0, KillType::ShotGun);
        // Health may drop below zero: 50 times 2.999 deals 149.95 and leaves -49.95. The tolerance
        // absorbs float rounding.
        EXPECT_NEAR(soldier.health->health, 100.0f - c.dealt, 1e-3f);
        EXPECT_NEAR(soldier.chest->damageTakenThisFrame(), c.dealt, 1e-3f);
        // A multiplier of 3 counts only when the hit kills: 60 dealt moves neither counter, while
        // 120 adds a headshot and no ordinary kill.
        const bool killed = c.dealt >= 100.0f;
        EXPECT_EQ(manager->headShotNum - headShots, killed && c.headShot ? 1 : 0);
        EXPECT_EQ(manager->killEnemyNum - kills, killed && !c.headShot ? 1 : 0);
    }
}

TEST_F(HitBoxTest, ANegativeMultiplierInContentIsReportedAndHealsNobody)
{
    engine::LogCapture log;
    engine::GameObject* part = engine::GameObject::Create("Elbow");
    // The part stays inactive until its multiplier is set, so that activation finds -2, reports it
    // and puts 0 in its place.
    part->SetActive(false);
    auto* hitBox = part->AddComponent<HitBox>();
    hitBox->damageMultiplyer = -2.0f;
    part->SetActive(true);
    EXPECT_TRUE(log.Contains("HitBox on 'Elbow': damageMultiplyer -2 is below 0"));
    EXPECT_FLOAT_EQ(hitBox->damageMultiplyer, 0.0f);
}

TEST_F(HitBoxTest, DamageTakenSumsWithinTheFrameAndStartsAfreshTheNext)
{
    Soldier soldier = MakeSoldier();
    soldier.chest->Damage(10.0f, 0, KillType::ShotGun);
    soldier.chest->ApplyDamage(5.0f, 0);
    EXPECT_FLOAT_EQ(soldier.chest->damageTakenThisFrame(), 15.0f);
    runtime.Tick();
    EXPECT_FLOAT_EQ(soldier.chest->damageTakenThisFrame(), 0.0f);
}

TEST_F(HitBoxTest, APartWithoutHealthRecordIgnoresHits)
{
    Soldier soldier = MakeSoldier();
    // All three ways of dealing damage must cope with a null record.
    soldier.chest->myScript = nullptr;
    soldier.chest->Damage(500.0f, 0, KillType::ShotGun);
    soldier.chest->ApplyDamage(500.0f, 10.0f, glm::vec3(1.0f, 0.0f, 0.0f), 0);
    soldier.chest->SingleHitBoxDamage(500.0f, 4);
    EXPECT_FLOAT_EQ(soldier.health->health, 100.0f);
    EXPECT_FLOAT_EQ(soldier.chest->damageTakenThisFrame(), 0.0f);
}

TEST_F(HitBoxTest, AKillingHitLoosensTheRagdollAndPushesThePartAFrameLater)
{
    Soldier soldier = MakeSoldier();
    soldier.chest->Damage(200.0f, 8.0f, glm::vec3(0.0f, 0.0f, 1.0f), 0, KillType::ShotGun);
    // The bodies are freed within the call itself; only the push is put off.
    for (engine::Rigidbody* body : soldier.bodies) EXPECT_FALSE(body->isKinematic());
    EXPECT_FLOAT_EQ(soldier.bodies[1]->velocity().z, 0.0f) << "the push waits for the next frame";
    runtime.Tick();
    EXPECT_GT(soldier.bodies[1]->velocity().z, 1.0f);
    EXPECT_NEAR(soldier.bodies[0]->velocity().z, 0.0f, 1e-3f) << "only the part that was hit is pushed";
}

TEST_F(HitBoxTest, AnExplosionReachingManyPartsHurtsOnceAndItsKillIsReported)
{
    GameController* battle = AddBattle();
    Soldier soldier = MakeSoldier("6");
    soldier.health->shields = 0.0f;
    soldier.head->SingleHitBoxDamage(30.0f, 3);
    // Same frame and same health record as the head's hit, so this one is dropped: 70 is left, not
    // 40.
    soldier.chest->SingleHitBoxDamage(30.0f, 3);
    EXPECT_FLOAT_EQ(soldier.health->health, 70.0f) << "one blast, one hit, and no multiplier";
    // A new frame lets the next blast count, taking 70 down to -10.
    runtime.Tick();
    soldier.chest->SingleHitBoxDamage(80.0f, 3);
    EXPECT_LE(soldier.health->health, 0.0f);
    EXPECT_FALSE(soldier.health->enabled());
    // The soldier's name, 6, is its index in all_players, and the 3 passed with the damage is the
    // attacker's.
    EXPECT_EQ(battle->all_players[6].deaths, 1);
    EXPECT_EQ(battle->all_players[3].kills, 1);
    EXPECT_EQ(manager->killEnemyNum, 0) << "an agent's grenade earns the player nothing";
}

TEST_F(HitBoxTest, WithoutSingleHitTheGrenadeDamagesThroughTheNormalPath)
{
    Soldier soldier = MakeSoldier();
    soldier.health->shields = 0.0f;
    soldier.head->canDoSingleHealthBoxDamage = false;
    soldier.head->SingleHitBoxDamage(30.0f, 0);
    // With the limit off, a second call in the same frame counts too: 100 - 30 - 30 = 40.
    soldier.head->SingleHitBoxDamage(30.0f, 0);
    EXPECT_FLOAT_EQ(soldier.health->health, 40.0f);
}

TEST_F(HitBoxTest, NothingIsReachedOnceTheAgentIsGone)
{
    Soldier soldier = MakeSoldier();
    // A part that outlives its agent, as a detached limb would.
    engine::GameObject* limb = engine::GameObject::Create("Limb");
    auto* loose = limb->AddComponent<HitBox>();
    loose->myScript = soldier.health;

    // The killing hit leaves a push waiting for the next frame, so the ticks below also run it
    // after its target was destroyed.
    soldier.chest->Damage(200.0f, 8.0f, glm::vec3(0.0f, 0.0f, 1.0f), 0, KillType::ShotGun);
    engine::Object::Destroy(soldier.root);
    runtime.Tick();
    runtime.Tick();
    loose->Damage(50.0f, 0, KillType::ShotGun);
    loose->SingleHitBoxDamage(50.0f, 3);
    EXPECT_FLOAT_EQ(loose->damageTakenThisFrame(), 0.0f);
}

} // namespace
} // namespace game::testing
