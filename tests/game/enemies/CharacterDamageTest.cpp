/*
 * Checks how zombies take damage, die and leave something behind, and what each death is credited
 * with. Hits enter through a limb, which scales the damage and knows about head shots, or straight
 * through the character's record. A death then reaches several places: the controller's death
 * count, the kill and head shot counts, the ragdoll or corpse, a dropped gun, a blast, and slow
 * motion for the player. The fixture adds a controller in zombie mode and a tagged player to the
 * shared enemy scene.
 */
#include "EnemyScene.h"

#include "engine/data/JsonReader.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameComponents.h"
#include "game/effects/ZombieExplosion.h"
#include "game/player/FPSPlayer.h"

namespace game::testing {
namespace {

class CharacterDamageTest : public EnemyScene {
protected:
    void SetUp() override
    {
        // The base scene has to exist first, since the calls below add to it.
        EnemyScene::SetUp();
        EnsureNpcManager();
        solo = AddSolo();
        solo->isZombieMode = true;
        player = engine::GameObject::Create("Player");
        player->SetTag("Player");
        vitals = player->AddComponent<FPSPlayer>();
        // Hits name their source by a transform; the player's own stands for the weapon, which is
        // why a provoked zombie targets it.
        weapon = &player->transform();
    }

    // A player's bullet: no direction, the weapon's place and transform.
    void PlayerShot(LocationDamage& limb, float damage) { limb.ApplyDamage(damage, glm::vec3(0.0f), glm::vec3(0.0f, 1.5f, -5.0f), weapon, true, false); }

    GameControllerNormalMode* solo = nullptr;
    engine::GameObject* player = nullptr;
    FPSPlayer* vitals = nullptr;
    engine::Transform* weapon = nullptr;
};

TEST_F(CharacterDamageTest, ALethalHitEndsAtExactlyZeroAndTheZombieDiesOnce)
{
    Zombie zombie = MakeZombie(10.0f);
    // A leg passes on three quarters of the damage, so 33.3 becomes 25 against 10 hit points. The
    // result must be 0, not -15.
    PlayerShot(*zombie.leg, 25.0f / 0.75f);
    EXPECT_FLOAT_EQ(zombie.record->hitPoints, 0.0f);
    EXPECT_EQ(solo->enemyDeathCounter, 1);
    EXPECT_EQ(manager->killEnemyNum, 1);
    EXPECT_EQ(TaskKills(), 1);
    EXPECT_FALSE(zombie.brain->enabled());

    // The dead zombie is hit once through the limb and once on the record itself, so neither way
    // may count the death again.
    PlayerShot(*zombie.leg, 50.0f);
    zombie.record->ApplyDamage(50.0f, glm::vec3(0.0f), glm::vec3(0.0f), weapon, false, true, nullptr, 0.0f);
    EXPECT_FLOAT_EQ(zombie.record->hitPoints, 0.0f);
    EXPECT_EQ(solo->enemyDeathCounter, 1);
    EXPECT_EQ(manager->killEnemyNum, 1);
    EXPECT_EQ(TaskKills(), 1);
}

TEST_F(CharacterDamageTest, ZombieKillAndHeadshotCreditGoOnlyToThePlayersOwnKillingHit)
{
    struct Case {
        const char* what;
        bool byPlayer;
        bool onHead;
        bool explosion;
        int kills;
        int headShots;
    };
    // A kill needs the player's hit, and a head shot also needs the head and no explosion. The
    // last row kills with a head hit that is not the player's and earns neither.
    const Case cases[] = {
        {"player head shot", true, true, false, 1, 1},
        {"player leg shot", true, false, false, 1, 0},
        {"player grenade at the head", true, true, true, 1, 0},
        {"another zombie's hit on the head", false, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counters run on through the loop, so each case is measured as the difference from
        // here.
        const int kills = manager->killEnemyNum;
        const int headShots = manager->headShotNum;
        const int deaths = solo->enemyDeathCounter;
        Zombie zombie = MakeZombie(20.0f);
        LocationDamage& limb = c.onHead ? *zombie.head : *zombie.leg;
        // 100 damage is lethal even on the leg, where 75 arrives against 20 hit points.
        limb.ApplyDamage(100.0f, glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f), weapon, c.byPlayer, c.explosion);
        EXPECT_EQ(manager->killEnemyNum - kills, c.kills);
        EXPECT_EQ(manager->headShotNum - headShots, c.headShots);
        EXPECT_EQ(solo->enemyDeathCounter - deaths, 1) << "every hostile zombie's death reaches the controller";
    }
}

TEST_F(CharacterDamageTest, APlayersHeadHitOnAZombieAlreadyDeadIsNoHeadshot)
{
    Zombie zombie = MakeZombie(20.0f);
    // Killed by a hit that is not the player's, so no credit exists before the player hits the
    // head.
    zombie.leg->ApplyDamage(100.0f, glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f), weapon, false, false);
    PlayerShot(*zombie.head, 100.0f);
    EXPECT_EQ(manager->headShotNum, 0);
    EXPECT_FALSE(zombie.head->headShotState);
}

TEST_F(CharacterDamageTest, AFriendlyZombieThatIgnoresFriendlyFireTakesNothingFromThePlayer)
{
    // The second argument is the faction: 1 is friendly to the player and 2 is hostile.
    Zombie friendly = MakeZombie(100.0f, 1);
    friendly.brain->ignoreFriendlyFire = true;
    PlayerShot(*friendly.leg, 40.0f);
    EXPECT_FLOAT_EQ(friendly.record->hitPoints, 100.0f);

    Zombie hostile = MakeZombie(100.0f, 2);
    // The same flag on a hostile zombie does not stop the damage: 40 on the leg takes 30 and
    // leaves 70. It does keep the zombie from being provoked.
    hostile.brain->ignoreFriendlyFire = true;
    PlayerShot(*hostile.leg, 40.0f);
    EXPECT_FLOAT_EQ(hostile.record->hitPoints, 70.0f);
    EXPECT_FALSE(hostile.brain->damaged) << "hurt but not provoked";
}

TEST_F(CharacterDamageTest, ThePlayersHitProvokesTheZombieAndMarksItHurt)
{
    Zombie zombie = MakeZombie();
    PlayerShot(*zombie.leg, 10.0f);
    EXPECT_TRUE(zombie.brain->damaged);
    EXPECT_TRUE(zombie.brain->playerAttacked);
    // The target is the transform passed with the hit, here the player's.
    EXPECT_EQ(zombie.brain->target.get(), &player->transform());
    EXPECT_TRUE(zombie.record->isGetHurt);
    // The hurt mark clears itself with time and is gone after 1.6 s.
    runtime.RunFor(1.6f);
    EXPECT_FALSE(zombie.record->isGetHurt);
}

TEST_F(CharacterDamageTest, ARagdollDeathFreesTheBodiesAndPushesTheHitLimb)
{
    Zombie zombie = MakeZombie(10.0f);
    runtime.Tick();
    // Confirms that the bodies are held by the animation first; without it the later check could
    // pass on bodies that were never kinematic.
    for (engine::Rigidbody* body : zombie.bodies) ASSERT_TRUE(body->isKinematic());
    // Goes straight to the record to name the body that was hit, the direction along +x and the
    // force.
    zombie.record->ApplyDamage(50.0f, glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(-5.0f, 1.0f, 0.0f), weapon, false, false,
                               zombie.bodies[1], 2.75f);
    EXPECT_TRUE(zombie.record->ragdollActive);
    // The push is read after some simulated time, since the bodies have to be released before a
    // force can move them.
    runtime.RunFor(0.1f);
    for (engine::Rigidbody* body : zombie.bodies) EXPECT_FALSE(body->isKinematic());
    EXPECT_GT(zombie.bodies[1]->velocity().x, 0.1f);
    // Only x is compared, so falling does not disturb the check that the push stayed with the hit
    // body.
    EXPECT_NEAR(zombie.bodies[0]->velocity().x, 0.0f, 1e-3f);
}

TEST_F(CharacterDamageTest, AMissingBodyOrDirectionPushesNothingAndFailsNothing)
{
    Zombie ragdoll = MakeZombie(10.0f);
    runtime.Tick();
    // There is a force but no body and a direction of length zero. Normalising that direction
    // would give NaN, which would also fail the velocity check below.
    ragdoll.record->ApplyDamage(50.0f, glm::vec3(0.0f), glm::vec3(0.0f), weapon, true, false, nullptr, 2.75f);
    runtime.RunFor(0.1f);
    for (engine::Rigidbody* body : ragdoll.bodies) EXPECT_NEAR(glm::length(glm::vec3(body->velocity())), 0.0f, 0.5f);
}

TEST_F(CharacterDamageTest, AZombieWithOneBodyLeavesACorpsePushedAwayFromTheShooter)
{
    // The corpse is described by component type names, so these have to be registered before it is
    // instantiated.
    RegisterGameComponents();
    // The prefab is built from text in memory. Its chest sits at x = 0 while the enemy's sits at
    // 0.1, which is how the pose copy is noticed, and RemoveBody starts disabled so that the death
    // has to enable it.
    const engine::Prefab corpse(std::make_shared<engine::Prefab::Asset>(engine::Prefab::Asset{
        "Templates/Test/Corpse", "Corpse.json", engine::JsonReader::Parse(R"({
            "name": "Corpse",
            "components": [ { "type": "RemoveBody", "enabled": false } ],
            "children": [ { "name": "Chest", "position": [0, 1.3, 0],
                            "components": [ { "type": "BoxCollider" }, { "type": "Rigidbody", "useGravity": false } ] } ]
        })", "Corpse.json")}));
    engine::GameObject* lone = engine::GameObject::Create("Lone");
    // Inactive until the replacement and the child are in place, so the components start with
    // complete data.
    lone->SetActive(false);
    lone->transform().SetPosition(glm::vec3(0.0f, 0.0f, 10.0f));
    lone->AddComponent<AI>()->factionNum = 2;
    auto* record = lone->AddComponent<CharacterDamage>();
    record->hitPoints = 5.0f;
    record->deadReplacement = corpse;
    record->removeBody = true;
    record->bodyStayTime = 4.0f;
    engine::GameObject::Create("Chest", &lone->transform())->transform().SetLocalPosition(glm::vec3(0.1f, 1.2f, 0.0f));
    lone->SetActive(true);
    // The reference turns false once the object is destroyed, whereas the raw pointer could no
    // longer be used.
    engine::Ref<engine::GameObject> enemy(lone);

    // The player's bullets carry no direction: nothing is cast, the chest is pushed away.
    record->ApplyDamage(50.0f, glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 0.0f), weapon, true, false, nullptr, 0.0f);
    ASSERT_TRUE(record->dead);
    engine::GameObject* body = record->dead.get();
    engine::Transform* chest = body->transform().Find("Chest");
    ASSERT_NE(chest, nullptr);
    EXPECT_NEAR(chest->localPosition().x, 0.1f, 1e-5f) << "the corpse takes the enemy's pose";
    // The shot came from the origin and the enemy stood at z = 10, so away from the shooter means
    // along +z.
    EXPECT_GT(chest->GetComponent<engine::Rigidbody>()->velocity().z, 1.0f);
    EXPECT_TRUE(body->GetComponent<RemoveBody>()->enabled());
    EXPECT_EQ(solo->enemyDeathCounter, 1);
    // The corpse is there right after the hit, but the enemy itself leaves with the next tick.
    runtime.Tick();
    EXPECT_FALSE(enemy) << "the enemy gives way to its corpse";
    engine::Ref<engine::GameObject> left(body);
    // Just past the bodyStayTime of 4 s that the enemy passed on to its corpse.
    runtime.RunFor(4.1f);
    EXPECT_FALSE(left) << "the corpse goes after bodyStayTime";
}

TEST_F(CharacterDamageTest, AFallingZombieDropsItsGunAsAPickup)
{
    RegisterGameComponents();
    const engine::Prefab pickup(std::make_shared<engine::Prefab::Asset>(engine::Prefab::Asset{
        "Templates/Test/GunPickup", "GunPickup.json",
        engine::JsonReader::Parse(R"({"name": "GunPickup", "components": [ { "type": "BoxCollider" } ]})", "GunPickup.json")}));
    Zombie zombie = MakeZombie(10.0f);
    engine::GameObject* gun = engine::GameObject::Create("Gun", &zombie.root->transform());
    // The gun in the hand and the pickup are separate objects: on death the first is hidden and a
    // copy of the second appears.
    zombie.record->gunObj = gun;
    zombie.record->gunItem = pickup;
    zombie.record->gunClonePosition = engine::Vector3(1.0f, 1.0f, 2.0f);
    runtime.Tick();
    EXPECT_TRUE(gun->activeSelf()) << "a live zombie holds its gun";

    PlayerShot(*zombie.leg, 50.0f);
    // The drop is made on a tick after the death, not inside the hit.
    runtime.Tick();
    EXPECT_FALSE(gun->activeSelf());
    ASSERT_TRUE(zombie.record->gunInst);
    EXPECT_NEAR(zombie.record->gunInst->transform().position().y, 1.3f, 1e-4f);
    runtime.RunFor(0.5f);
    // The pickup brings one box collider and the scene has two others. A drop repeated during this
    // half second would raise the count above three.
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<engine::BoxCollider>().size(), 3u) << "one drop only";
}

TEST_F(CharacterDamageTest, HealthPercentAndBarsNeverDivideByZero)
{
    // Starts with 0 hit points, so the percentage would be 0 / 0; it has to come out as 0.
    Zombie zombie = MakeZombie(0.0f);
    EXPECT_FLOAT_EQ(zombie.record->GetNowHpPercent(), 0.0f);
    // The added 50 raise the full amount as well. The leg shot then takes 15, leaving 35 of 50,
    // which is 70 percent.
    zombie.record->UpdateAddHP(50.0f);
    EXPECT_FLOAT_EQ(zombie.record->initialHitPoints, 50.0f);
    PlayerShot(*zombie.leg, 20.0f);
    EXPECT_FLOAT_EQ(zombie.record->GetNowHpPercent(), 70.0f);
}

TEST_F(CharacterDamageTest, AnExplodingZombieGoesOffBeforeItsBodyIsRemoved)
{
    Zombie zombie = MakeZombie(10.0f);
    zombie.brain->needBlast = true;
    auto* removal = zombie.root->AddComponent<RemoveBody>();
    // Removal starts disabled, and the death sequence has to hold it back until the blast is done.
    removal->SetEnabled(false);
    zombie.record->RemoveBodyComponent = removal;
    zombie.record->removeBody = true;
    zombie.root->AddComponent<ZombieExplosion>();
    // The player stands 3.5 m off, half the blast's radius.
    player->SetLayer(11);
    player->transform().SetPosition(glm::vec3(3.5f, 0.0f, 0.0f));
    // The blast finds its targets through colliders, so the player needs one; a small box keeps
    // the distance close to 3.5.
    player->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.1f));
    engine::Ref<engine::GameObject> body(zombie.root);
    runtime.Tick();
    // Without the stored equipment's armour the blast's whole damage reaches the hit points.
    vitals->ShieldsPoints = 0.0f;
    PlayerShot(*zombie.leg, 50.0f);
    EXPECT_FALSE(zombie.record->ragdollActive) << "an exploding zombie keeps its animation until it goes off";
    // Nothing has happened at 1.45 s, and by 1.6 s the blast has gone off, so the death starts a
    // wait before it.
    runtime.RunFor(1.45f);
    EXPECT_TRUE(body) << "still there until the blast";
    EXPECT_FLOAT_EQ(vitals->hitPoints, 100.0f);
    runtime.RunFor(0.15f);
    // At half the radius half of 200 arrives, exactly the player's 100 points. Had the body been
    // removed first, no blast would have reached the player.
    EXPECT_NEAR(vitals->hitPoints, 0.0f, 0.01f);
    EXPECT_FALSE(body);
}

TEST_F(CharacterDamageTest, TheLastEnemyAlwaysDiesInSlowMotion)
{
    Zombie zombie = MakeZombie();
    runtime.Tick();
    EXPECT_FLOAT_EQ(zombie.record->sloMoDeathChance, 0.0f);
    // One death short of the total leaves this zombie as the last enemy. The record notices on its
    // next tick, so the tick has to come before the shot.
    solo->enemyDeathCounter = solo->enemiesCount - 1;
    runtime.Tick();
    // A chance of 1 makes the draw certain, so the shot below does not depend on luck.
    EXPECT_FLOAT_EQ(zombie.record->sloMoDeathChance, 1.0f);
    PlayerShot(*zombie.leg, 200.0f);
    EXPECT_TRUE(vitals->bulletTimeActive);
}

TEST_F(CharacterDamageTest, SlowMotionStartsOnlyForThePlayersKillsThatDrawIt)
{
    struct Case {
        const char* what;
        float deathChance;
        float killChance;
        bool byPlayer;
        bool onHead;
        bool bulletTime;
    };
    // Chances are 0 or 1, which takes the randomness out. The death chance works for any limb and
    // the kill chance needs the head, but both need the player's hit.
    const Case cases[] = {
        {"certain death chance, player's kill", 1.0f, 0.0f, true, false, true},
        {"certain death chance, another's kill", 1.0f, 1.0f, false, true, false},
        {"certain kill chance, player's head shot", 0.0f, 1.0f, true, true, true},
        {"certain kill chance, but on the leg", 0.0f, 1.0f, true, false, false},
        {"no chance at all", 0.0f, 0.0f, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag is cleared after Die and before the kill, so what is read at the end was set by
        // this round's hit.
        vitals->Die();
        vitals->bulletTimeActive = false;
        Zombie zombie = MakeZombie(10.0f);
        zombie.record->sloMoDeathChance = c.deathChance;
        zombie.head->sloMoKillChance = c.killChance;
        LocationDamage& limb = c.onHead ? *zombie.head : *zombie.leg;
        if (c.byPlayer)
            PlayerShot(limb, 100.0f);
        else
            limb.ApplyDamage(100.0f, glm::vec3(0.0f), glm::vec3(0.0f), weapon, false, false);
        // Shows that the hit was lethal in each row, so a missing slow motion is not just a zombie
        // that survived.
        EXPECT_FLOAT_EQ(zombie.record->hitPoints, 0.0f);
        EXPECT_EQ(vitals->bulletTimeActive, c.bulletTime);
    }
}

} // namespace
} // namespace game::testing
