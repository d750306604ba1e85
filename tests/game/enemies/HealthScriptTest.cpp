/*
 * Follows a soldier from the hit to its resting body: how shields, protection, sides and talents
 * change the damage, who gets credit for the kill, what is dropped, and how the ragdoll comes to
 * rest. Most tests build a soldier with MakeSoldier, damage it directly or through a hit box, and
 * advance the runtime where time matters. The ragdoll tests first add a floor and extra limbs,
 * which have to join the health script's body list before the killing hit.
 */
#include "EnemyScene.h"

#include "engine/core/Time.h"
#include "engine/data/JsonReader.h"
#include "engine/data/Prefab.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/GameComponents.h"
#include "game/agents/RotateToAimGunScript.h"
#include "game/enemies/Ragdoll.h"
#include "game/pickups/WeaponPickup.h"

namespace game::testing {
namespace {

class HealthScriptTest : public EnemyScene {
protected:
    // The box is 1 high and centred at -0.5, so its top lies at y = 0 and a limb's resting height
    // is half its own height.
    static void AddFloor()
    {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    }

    // Makes `limb` one of the soldier's ragdoll limbs: a kinematic body until the soldier dies.
    static engine::Rigidbody* JoinRagdoll(const Soldier& soldier, engine::GameObject& limb)
    {
        auto* body = limb.AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        // Death frees the bodies in this list, so a limb has to join before the killing hit.
        soldier.health->rigidbodies.emplace_back(body);
        return body;
    }

    // These limbs have no hit box: they take part in the ragdoll but cannot be struck for damage.
    static engine::Rigidbody* AddBoxLimb(const Soldier& soldier, const char* name, const glm::vec3& at,
                                         const glm::vec3& size)
    {
        engine::GameObject* limb = engine::GameObject::Create(name, &soldier.root->transform());
        limb->transform().SetLocalPosition(at);
        limb->AddComponent<engine::BoxCollider>()->SetSize(size);
        return JoinRagdoll(soldier, *limb);
    }
};

TEST_F(HealthScriptTest, ShieldsEitherAbsorbFirstOrDrainAlongsideHealth)
{
    struct Case {
        bool shieldsBlockDamage;
        float damage;
        float health;
        float shields;
    };
    // A soldier starts with 100 health and 25 shields. When shields block, 40 points use up the 25
    // and the other 15 reach health, leaving 85. When they do not, health loses the full 40 and
    // shields drop as well, stopping at 0.
    const Case cases[] = {
        {false, 40.0f, 60.0f, 0.0f},
        {true, 40.0f, 85.0f, 0.0f},
        {true, 10.0f, 100.0f, 15.0f},
        {false, 10.0f, 90.0f, 15.0f},
    };
    for (const Case& c : cases) {
        Soldier soldier = MakeSoldier();
        soldier.health->shieldsBlockDamage = c.shieldsBlockDamage;
        soldier.health->Damage(c.damage, 0, KillType::ShotGun, false);
        EXPECT_FLOAT_EQ(soldier.health->health, c.health) << "blocking " << c.shieldsBlockDamage << ", " << c.damage;
        EXPECT_FLOAT_EQ(soldier.health->shields, c.shields) << "blocking " << c.shieldsBlockDamage << ", " << c.damage;
        // The hurt flag is set even when shields took the whole hit, as in the third case, where
        // health stays at 100.
        EXPECT_TRUE(soldier.health->IsGetHurt());
    }
}

TEST_F(HealthScriptTest, ShieldsRegrowAfterTheQuietTimeAndHurtFlagClears)
{
    Soldier soldier = MakeSoldier();
    soldier.health->Damage(10.0f, 0, KillType::ShotGun, false);
    ASSERT_FLOAT_EQ(soldier.health->shields, 15.0f);
    // Long enough for the hurt flag to clear but still inside the quiet time, so the two run on
    // separate clocks: shields stay at 25 - 10 = 15.
    runtime.RunFor(1.6f);
    EXPECT_FALSE(soldier.health->IsGetHurt());
    EXPECT_FLOAT_EQ(soldier.health->shields, 15.0f) << "no regrowth before timeBeforeShieldRegen";
    runtime.RunFor(5.0f);
    EXPECT_FLOAT_EQ(soldier.health->shields, soldier.health->maxShields);
}

TEST_F(HealthScriptTest, FriendlinessFollowsTheSideOfTheAttackersNumber)
{
    Soldier playerSide = MakeSoldier("2", 1);
    Soldier enemySide = MakeSoldier("6", 0);
    Soldier otherTeam = MakeSoldier("7", 2);
    // Numbers 0 to 3 are the player's side and 4 to 7 the enemy's. Team 1 is friendly with the
    // first half and team 0 with the second; team 2 has no friends among the eight.
    for (int attacker = 0; attacker < 8; ++attacker) {
        const bool playerHalf = attacker < 4;
        EXPECT_EQ(playerSide.health->isFriendly(attacker), playerHalf) << attacker;
        EXPECT_EQ(enemySide.health->isFriendly(attacker), !playerHalf) << attacker;
        EXPECT_FALSE(otherTeam.health->isFriendly(attacker)) << attacker;
    }
    playerSide.health->Damage(50.0f, 0, KillType::ShotGun, false);
    EXPECT_FLOAT_EQ(playerSide.health->health, 100.0f) << "the player's own side takes no friendly fire";
}

TEST_F(HealthScriptTest, ABattleAgentIsProtectedForItsFirstThreeSeconds)
{
    AddBattle();
    // Built by hand because MakeSoldier switches protection off, and protection is what this test
    // measures. The effect is attached while the object is inactive, so it is there to be shown on
    // waking.
    engine::GameObject* root = engine::GameObject::Create("3");
    root->SetActive(false);
    auto* health = root->AddComponent<HealthScript>();
    engine::GameObject* effect = engine::GameObject::Create("God", &root->transform());
    effect->SetActive(false);
    health->godEffect = effect;
    root->SetActive(true);
    EXPECT_TRUE(effect->activeSelf());

    // 2.9 seconds lie just inside the three, and the further 0.2 below lead to 3.1, just past
    // them.
    runtime.RunFor(2.9f);
    health->Damage(500.0f, 0, KillType::ShotGun, false);
    EXPECT_FLOAT_EQ(health->health, 100.0f);
    runtime.RunFor(0.2f);
    EXPECT_FALSE(effect->activeSelf());
    // Health loses the full 30 although the shields are still up, since by default they drain
    // alongside health and do not block.
    health->Damage(30.0f, 0, KillType::ShotGun, false);
    EXPECT_FLOAT_EQ(health->health, 70.0f);
}

TEST_F(HealthScriptTest, TwoLethalHitsInOneFrameDecideAndReportOneDeath)
{
    GameController* battle = AddBattle();
    Soldier soldier = MakeSoldier("5");
    // 200 times the head's 3 is 600, which takes health from 100 to -500. The chest hit would
    // bring it to -700 if a dead agent still took damage, and would report a second death.
    soldier.head->Damage(200.0f, 0, KillType::ShotGun);
    soldier.chest->Damage(200.0f, 0, KillType::ShotGun);

    EXPECT_EQ(battle->all_players[5].deaths, 1);
    EXPECT_EQ(battle->all_players[0].kills, 1);
    EXPECT_EQ(battle->team1Kills, 1);
    EXPECT_EQ(manager->headShotNum, 1);
    EXPECT_EQ(TaskHeadShots(), 1);
    EXPECT_EQ(hud->_killContinueNum, 1);
    EXPECT_FLOAT_EQ(soldier.health->health, -500.0f) << "the second hit found a dead agent and did nothing";
    EXPECT_FALSE(soldier.health->enabled());
}

TEST_F(HealthScriptTest, KillCreditDependsOnTheKillerAndTheHit)
{
    struct Case {
        const char* what;
        int attacker;
        KillType killType;
        bool head;
        int kills;
        int headShots;
        bool lootDropped;
    };
    // Kills and headshots are exclusive: a player's headshot adds to the headshot count and not to
    // the kills, while a grenade on the head counts as a plain kill. Kills by others earn the
    // player nothing and drop no loot.
    const Case cases[] = {
        {"player body shot", 0, KillType::ShotGun, false, 1, 0, true},
        {"player headshot", 0, KillType::ShotGun, true, 0, 1, true},
        {"player grenade on the head", 0, KillType::Grenda, true, 1, 0, true},
        {"agent's kill", 3, KillType::ShotGun, true, 0, 0, false},
        {"no attacker", -1, KillType::ShotGun, false, 0, 0, false},
    };
    // A template made in memory from a few characters of JSON, so the loot needs no content file.
    const engine::Prefab drop(std::make_shared<engine::Prefab::Asset>(engine::Prefab::Asset{
        "Templates/Test/Drop", "Drop.json", engine::JsonReader::Parse(R"({"name": "Drop"})", "Drop.json")}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameController* battle = AddBattle();
        // The manager and the task counters run on from case to case, so each case is measured
        // from its own start.
        const int kills = manager->killEnemyNum;
        const int headShots = manager->headShotNum;
        const int taskKills = TaskKills();
        Soldier soldier = MakeSoldier("6");
        // Templates without kill clips still credit the kill.
        soldier.health->gunItem = drop;
        // Both items use the same template, so the loot is found by one name whichever of the two
        // is dropped.
        soldier.health->giftItem = drop;
        (c.head ? soldier.head : soldier.chest)->Damage(100.0f, c.attacker, c.killType);

        // A body hit of exactly 100 brings health to 0, and that already counts as dead.
        EXPECT_EQ(manager->killEnemyNum - kills, c.kills);
        EXPECT_EQ(TaskKills() - taskKills, c.kills);
        EXPECT_EQ(manager->headShotNum - headShots, c.headShots);
        EXPECT_EQ(soldier.health->KillState, c.attacker == 0);
        engine::GameObject* loot = engine::GameObject::Find("Drop");
        EXPECT_EQ(loot != nullptr, c.lootDropped);
        if (loot) {
            EXPECT_NEAR(loot->transform().position().y, soldier.root->transform().position().y + 0.3f, 1e-4f);
            // Removed so that the next case's search for "Drop" cannot find this one.
            engine::Object::DestroyImmediate(loot);
        }
        // With no attacker (-1) the soldier dies but no death is scored.
        const int expectedDeaths = c.attacker == -1 ? 0 : 1;
        EXPECT_EQ(battle->all_players[6].deaths, expectedDeaths) << "every death with an attacker is scored";
        // The next case adds a new battle, whose records start at zero; otherwise the deaths of
        // fighter 6 would add up.
        engine::Object::DestroyImmediate(&battle->gameObject());
    }
}

TEST_F(HealthScriptTest, DroppedLootRemovesItselfAfterTheStayTimeUnlessItStays)
{
    // The loot's JSON names WeaponPickup, a type that must be registered before it can be created.
    RegisterGameComponents();
    const engine::Prefab drop(std::make_shared<engine::Prefab::Asset>(engine::Prefab::Asset{
        "Templates/Test/GunPickup", "GunPickup.json",
        engine::JsonReader::Parse(R"({"name": "Drop", "components": [ { "type": "WeaponPickup" } ]})",
                                  "GunPickup.json")}));
    // A stay time of zero means the loot stays for good.
    for (const float stayTime : {2.0f, 0.0f}) {
        SCOPED_TRACE(stayTime);
        Soldier soldier = MakeSoldier("6");
        soldier.health->gunItem = drop;
        soldier.health->giftItem = drop;
        soldier.health->gunStayTime = stayTime;
        soldier.chest->Damage(100.0f, 0, KillType::ShotGun);
        // A Ref turns false when its object is destroyed, so it can still be tested after the loot
        // has gone; a plain pointer would dangle.
        engine::Ref<engine::GameObject> loot(engine::GameObject::Find("Drop"));
        ASSERT_TRUE(loot);
        ASSERT_NE(loot->GetComponent<WeaponPickup>(), nullptr);
        runtime.RunFor(1.9f);
        EXPECT_TRUE(loot) << "still there within its stay time";
        // 1.9 + 0.2 = 2.1 seconds, just past the stay time of 2.
        runtime.RunFor(0.2f);
        EXPECT_EQ(static_cast<bool>(loot), stayTime <= 0.0f);
        if (loot) engine::Object::DestroyImmediate(loot.get());
    }
}

TEST_F(HealthScriptTest, AnAgentNotNamedByANumberIsReportedAsNoFighter)
{
    GameController* battle = AddBattle();
    // Starts capturing before the soldier exists, so a message from its waking or its death is
    // kept.
    engine::LogCapture log;
    Soldier soldier = MakeSoldier("Sergeant");
    soldier.chest->Damage(500.0f, 2, KillType::Sniper);
    EXPECT_TRUE(log.Contains("'Sergeant' is not named by its fighter number"));
    EXPECT_EQ(battle->all_players[2].kills, 1) << "the killer is still credited";
    // An unreadable name must not be taken for some number: a fallback to 0, for example, would
    // charge the death to the player.
    for (const PlayerData& record : battle->all_players) EXPECT_EQ(record.deaths, 0);
}

TEST_F(HealthScriptTest, ThePlayersTalentsStrengthenHeadAndBodyHits)
{
    struct Case {
        const char* what;
        int headTalent;
        bool head;
        KillType killType;
        float damage;
        float dealt;
    };
    // A head hit of 20 becomes 60 by the multiplier; talent 9 at 2000 ten-thousandths adds a
    // fifth, giving 72. The talent changes neither body hits nor grenades, so those stay at 20 and
    // 60.
    const Case cases[] = {
        {"head with talent 9 at 2000", 2000, true, KillType::ShotGun, 20.0f, 72.0f},
        {"head without the talent", 0, true, KillType::ShotGun, 20.0f, 60.0f},
        {"body with talent 9", 2000, false, KillType::ShotGun, 20.0f, 20.0f},
        {"grenade on the head", 2000, true, KillType::Grenda, 20.0f, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A value of 0 locks the talent again, which clears what the previous case had set.
        SetTalent(9, c.headTalent);
        Soldier soldier = MakeSoldier();
        // Far above the damage dealt, so the soldier survives and the loss in health is the exact
        // damage.
        soldier.health->health = 1000.0f;
        soldier.health->shields = 0.0f;
        (c.head ? soldier.head : soldier.chest)->Damage(c.damage, 0, c.killType);
        EXPECT_FLOAT_EQ(1000.0f - soldier.health->health, c.dealt);
    }
}

TEST_F(HealthScriptTest, TheCriticalTalentAddsFiveOnlyForThePlayersNonGrenadeHits)
{
    SetTalent(11, 100);
    TalentLoader::GetTalentData(11)->Level = 1;
    int plusFive = 0;
    // At one chance in 101, 2000 hits give about 20 extra fives. The bounds of 5 and 60 leave wide
    // room around that, yet fail if the bonus never comes or comes far too often.
    for (int i = 0; i < 2000; ++i) {
        Soldier soldier = MakeSoldier();
        soldier.health->health = 1000.0f;
        soldier.health->shields = 0.0f;
        soldier.chest->Damage(10.0f, 0, KillType::ShotGun);
        const float dealt = 1000.0f - soldier.health->health;
        ASSERT_TRUE(dealt == 10.0f || dealt == 15.0f) << dealt;
        plusFive += dealt == 15.0f;
        // Destroyed in each round, so the scene does not fill up with 2000 soldiers.
        engine::Object::DestroyImmediate(soldier.root);
    }
    // Level 1: one chance in 101.
    EXPECT_GT(plusFive, 5);
    EXPECT_LT(plusFive, 60);

    Soldier grenaded = MakeSoldier();
    grenaded.health->shields = 0.0f;
    // The hits carry no damage of their own, so health moves only if a grenade is wrongly given
    // the extra five.
    for (int i = 0; i < 200; ++i) grenaded.chest->Damage(0.0f, 0, KillType::Grenda);
    EXPECT_FLOAT_EQ(grenaded.health->health, 100.0f);
}

TEST_F(HealthScriptTest, AHeavyHitStaggersAtMostOncePerPause)
{
    Soldier soldier = MakeSoldier();
    soldier.health->canStagger = true;
    // Odds of 1 take chance out of the stagger, and the negative timer below means that no pause
    // is running.
    soldier.health->staggerOdds = 1.0f;
    soldier.health->timeTillNextStagger = -1.0f;
    auto* brain = soldier.root->GetComponent<BaseScript>();
    soldier.chest->Damage(0.5f, 0, KillType::ShotGun);
    EXPECT_FALSE(brain->isStaggered) << "below the threshold";
    soldier.chest->Damage(5.0f, 0, KillType::ShotGun);
    EXPECT_TRUE(brain->isStaggered);
    // The stagger starts the pause anew; until the pause runs out, no other may begin.
    EXPECT_FLOAT_EQ(soldier.health->timeTillNextStagger, soldier.health->timeBetweenNextStaggers);
    runtime.RunFor(1.6f);
    EXPECT_FALSE(brain->isStaggered);
}

TEST_F(HealthScriptTest, ABodyKilledWhileReelingNoLongerTurnsToItsTarget)
{
    Soldier soldier = MakeSoldier();
    auto* brain = soldier.root->GetComponent<BaseScript>();
    auto* aim = soldier.root->AddComponent<RotateToAimGunScript>();
    brain->rotateToAimGunScript = aim;
    // The brain and the health script both need the aim script: the brain takes aim again when a
    // stagger ends, and death has to leave it disabled.
    soldier.health->rotateToAimGunScript = aim;
    aim->lookTarget = &engine::GameObject::Create("Enemy")->transform();
    // Off to the side of the soldier, so an aim script still at work would visibly turn the body.
    aim->lookTarget->SetPosition({10, 0, 0});
    soldier.health->canStagger = true;
    soldier.health->staggerOdds = 1.0f;
    soldier.health->timeTillNextStagger = -1.0f;
    soldier.chest->Damage(5.0f, 0, KillType::ShotGun);
    ASSERT_TRUE(brain->isStaggered);

    // Ending the stagger on death takes aim again; the ragdoll must not be carried round.
    soldier.chest->Damage(500.0f, 0, KillType::ShotGun);
    EXPECT_FALSE(aim->enabled());
    // Taken after the killing hit and compared exactly, so even a slight turn during the next half
    // second fails.
    const glm::quat facing = soldier.root->transform().rotation();
    runtime.RunFor(0.5f);
    EXPECT_EQ(glm::quat(soldier.root->transform().rotation()), facing);
}

TEST_F(HealthScriptTest, AKilledAgentsRoundLimbRollsToRestAndIsHeldWhereItLies)
{
    AddFloor();
    Soldier soldier = MakeSoldier();
    engine::GameObject* head = engine::GameObject::Create("Round Head", &soldier.root->transform());
    // The centre is one radius above the floor, so the ball starts out touching it, and x = 3
    // keeps it clear of the soldier's other parts.
    head->transform().SetLocalPosition({3, 0.15f, 0});
    head->AddComponent<engine::SphereCollider>()->SetRadius(0.15f);
    engine::Rigidbody* body = JoinRagdoll(soldier, *head);

    soldier.chest->Damage(500.0f, 0, KillType::ShotGun);
    ASSERT_FALSE(body->isKinematic());
    // Set after the death, once the body is free to move. A spin of 4 on a radius of 0.15 gives
    // 0.6 at the rim, the same as the forward speed, so the ball rolls without sliding from the
    // start.
    body->SetVelocity({0, 0, 0.6f});
    body->SetAngularVelocity({4, 0, 0});
    const float killedAt = engine::Time::time();
    runtime.RunFor(1.0f);
    EXPECT_FALSE(body->isKinematic()) << "still rolling";
    float speedBeforeHeld = 0.0f;
    // Held means kinematic again. The time limit ends the loop even if the limb is never held, and
    // the check on the settle time then fails.
    while (!body->isKinematic() && engine::Time::time() - killedAt < kLimbSettleSeconds + 0.1f) {
        // Read before the tick, so when the loop ends this is the speed in the last frame before
        // the hold.
        speedBeforeHeld = glm::length(glm::vec3(body->velocity()));
        runtime.Tick();
    }
    EXPECT_LT(engine::Time::time() - killedAt, kLimbSettleSeconds) << "its roll dies down before the longest settle";
    EXPECT_LT(speedBeforeHeld, 0.1f) << "held once at rest, not stopped mid-roll";
    const glm::vec3 lying = head->transform().position();
    EXPECT_LT(lying.z, 2.0f);
    runtime.RunFor(5.0f);
    // Compared exactly: a held body must not creep at all.
    EXPECT_EQ(glm::vec3(head->transform().position()), lying);
}

TEST_F(HealthScriptTest, AKilledAgentsLimbsAreHeldAsSoonAsTheyRestButNotBeforeTheBodyHadTimeToGoDown)
{
    AddFloor();
    Soldier soldier = MakeSoldier();
    // The limbs are 0.2 high, so a centre at 0.1 lies on the floor and one at 1.1 has a metre to
    // fall.
    const auto addLimb = [&](const char* name, const glm::vec3& at) {
        return AddBoxLimb(soldier, name, at, {0.3f, 0.2f, 0.3f});
    };
    // One limb starts lying still on the floor, like a leg the body has not yet toppled over;
    // the other falls a metre first.
    engine::Rigidbody* lying = addLimb("Lying", {3, 0.1f, 0});
    engine::Rigidbody* falling = addLimb("Falling", {-3, 1.1f, 0});

    soldier.chest->Damage(500.0f, 0, KillType::ShotGun);
    // Lying still is not enough for the hold: a minimum time since the death has to pass too, and
    // 0.9 seconds is short of it.
    runtime.RunFor(0.9f);
    EXPECT_FALSE(lying->isKinematic()) << "the body may still topple over it";
    EXPECT_FALSE(falling->isKinematic());
    // 2.5 seconds after the death both are held, well ahead of the longest settle time.
    runtime.RunFor(1.6f);
    EXPECT_TRUE(lying->isKinematic());
    EXPECT_TRUE(falling->isKinematic()) << "at rest long before the longest settle";
    const glm::vec3 heldAt = falling->transform().position();
    EXPECT_NEAR(heldAt.y, 0.1f, 0.02f) << "lies on the floor";
    // Runs past the longest settle time as well, to show that reaching it does not move a limb
    // that is already held.
    runtime.RunFor(kLimbSettleSeconds);
    EXPECT_EQ(glm::vec3(falling->transform().position()), heldAt);
}

TEST_F(HealthScriptTest, AKilledAgentsJoinedLimbsPassEachOtherWhileLimbsApartStillPileUp)
{
    AddFloor();
    Soldier soldier = MakeSoldier();
    const auto addLimb = [&](const char* name, const glm::vec3& at) {
        return AddBoxLimb(soldier, name, at, {0.4f, 0.2f, 0.4f});
    };
    // An upper and a lower limb that overlap at their joint, lying on the floor.
    engine::Rigidbody* upper = addLimb("Upper", {3, 0.1f, 0});
    // Upper spans x from 2.8 to 3.2 and Lower from 3.1 to 3.5, an overlap of 0.1. The test adds no
    // joint, so the overlap is all that marks them as joined; if they collided, they would push
    // each other apart.
    engine::Rigidbody* lower = addLimb("Lower", {3.3f, 0.1f, 0});
    // A limb apart from the rest falls onto another one.
    engine::Rigidbody* below = addLimb("Below", {-3, 0.1f, 0});
    // Its underside starts at 0.9, clear of the other limb's top at 0.2. The two do not overlap at
    // death, so they must still collide and come to rest one limb height, 0.2, apart.
    engine::Rigidbody* above = addLimb("Above", {-3, 1.0f, 0});

    soldier.chest->Damage(500.0f, 0, KillType::ShotGun);
    runtime.RunFor(1.0f);
    EXPECT_NEAR(glm::vec3(upper->transform().position()).x, 3.0f, 0.01f) << "not shoved off its joint";
    EXPECT_NEAR(glm::vec3(lower->transform().position()).x, 3.3f, 0.01f);
    EXPECT_NEAR(glm::vec3(above->transform().position()).y, glm::vec3(below->transform().position()).y + 0.2f, 0.03f)
        << "lies on the other limb";
}

} // namespace
} // namespace game::testing
