#include "game/enemies/EnemyScene.h"

#include "engine/physics/SphereCollider.h"
#include "game/GameComponents.h"
#include "engine/data/Instantiate.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/BreakableObject.h"
#include "game/effects/DamageZone.h"
#include "game/effects/ExplosiveObject.h"
#include "game/effects/GrenadeObject.h"
#include "game/effects/M79BulletObject.h"
#include "game/effects/MineExplosion.h"
#include "game/effects/PelObjectPool.h"
#include "game/player/FPSPlayer.h"

namespace game::testing {
namespace {

constexpr int kPropLayer = 0;
constexpr int kPlayerLayer = 11;
constexpr int kEnemyLayer = 13;
constexpr int kBlastRadiusTalent = 2;
constexpr int kBlastDamageTalent = 4;

// Barrels, grenades and mines in an open scene; targets are small boxes on a line along +x.
class ExplosivesTest : public EnemyScene {
protected:
    void SetUp() override
    {
        EnemyScene::SetUp();
        RegisterGameComponents(); // pooled copies are made through the registry
    }

    void TearDown() override
    {
        for (TalentData& talent : TalentLoader::Talents()) talent.Unlock = false;
        EnemyScene::TearDown();
    }

    engine::GameObject* Box(const std::string& name, int layer, const glm::vec3& position, float size = 0.1f)
    {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(layer);
        object->transform().SetPosition(position);
        object->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(size));
        return object;
    }

    CharacterDamage* ZombieAt(float x)
    {
        auto* record = Box("Zombie", kEnemyLayer, glm::vec3(x, 0.0f, 0.0f))->AddComponent<CharacterDamage>();
        record->hitPoints = 1000.0f;
        return record;
    }

    ExplosiveObject* BarrelAt(const glm::vec3& position)
    {
        engine::GameObject* barrel = Box("Barrel", kPropLayer, position, 0.5f);
        barrel->SetActive(false);
        auto* explosive = barrel->AddComponent<ExplosiveObject>();
        barrel->SetActive(true);
        return explosive;
    }

    // A mine at `position`: the body with its box, and the trigger volume of `radius` as a child.
    MineExplosion* MineAt(const glm::vec3& position, float radius)
    {
        engine::GameObject* body = Box("Mine", kPropLayer, position, 0.3f);
        body->SetActive(false);
        auto* mine = body->AddComponent<MineExplosion>();
        engine::GameObject* volume = engine::GameObject::Create("Volume", &body->transform());
        volume->AddComponent<engine::SphereCollider>()->SetRadius(radius);
        volume->GetComponent<engine::SphereCollider>()->SetIsTrigger(true);
        volume->AddComponent<MineExplosion>()->isRadiusCollider = true;
        body->SetActive(true);
        return mine;
    }

    static constexpr float kAfterDelay = 0.25f;
};

// Damage falls off linearly with the distance to the collider's position: all of it at the centre,
// none at the radius, where nothing is pushed either.
TEST_F(ExplosivesTest, BarrelDamageFallsOffToNothingAtTheRadius)
{
    struct Case {
        const char* what;
        float distance;
        float damage;
    };
    const Case cases[] = {{"at the centre", 0.0f, 200.0f},
                          {"at a quarter of the radius", 1.75f, 150.0f},
                          {"at half the radius", 3.5f, 100.0f},
                          {"at the radius", 7.0f, 0.0f}};
    ExplosiveObject* barrel = BarrelAt(glm::vec3(0.0f, 0.0f, 0.0f));
    std::vector<CharacterDamage*> zombies;
    for (const Case& c : cases) zombies.push_back(ZombieAt(c.distance));
    auto* loose = zombies.back()->gameObject().AddComponent<engine::Rigidbody>();
    loose->SetUseGravity(false);
    runtime.Tick();

    barrel->ApplyDamage(150.0f);
    runtime.RunFor(kAfterDelay);
    ASSERT_TRUE(barrel->audioPlayed);
    for (std::size_t i = 0; i < zombies.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_NEAR(1000.0f - zombies[i]->hitPoints, cases[i].damage, 0.01f);
    }
    runtime.RunFor(0.1f);
    EXPECT_FLOAT_EQ(glm::length(glm::vec3(loose->velocity())), 0.0f) << "the edge of the blast pushes nothing";
}

// The player's own explosives grow with the blast talents (2: radius, 4: damage); one that comes
// back from the pool goes off with the same radius and damage as the first time.
TEST_F(ExplosivesTest, PlayerGrenadeTalentsApplyOncePerExplosion)
{
    SetTalent(kBlastRadiusTalent, 5000); // radius 7 x 1.5 = 10.5
    SetTalent(kBlastDamageTalent, 5000); // damage 200 x 1.5 = 300
    engine::GameObject* grenade = Box("Grenade", kPropLayer, glm::vec3(0.0f), 0.1f);
    grenade->SetActive(false);
    auto* explosive = grenade->AddComponent<ExplosiveObject>();
    explosive->isPlayer = true;
    explosive->objectPoolIndex = 1;
    grenade->AddComponent<GrenadeObject>()->fuseTimeAmt = 0.5f;
    auto* pool = engine::GameObject::Create("Pool")->AddComponent<PelObjectPool>();
    pool->objRegistry.resize(2);
    pool->objRegistry[1].poolObject = grenade;
    pool->objRegistry[1].poolSize = 1;
    CharacterDamage* zombie = ZombieAt(7.0f); // beyond the untalented radius
    runtime.Tick();

    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use == 0 ? "first use" : "second use");
        zombie->hitPoints = 1000.0f;
        engine::GameObject* thrown = pool->SpawnPooledObj(1, glm::vec3(0.0f), engine::Quaternion::identity);
        ASSERT_NE(thrown, nullptr);
        auto* spent = thrown->GetComponent<ExplosiveObject>();
        EXPECT_FLOAT_EQ(spent->BlastRadius(), 10.5f);
        EXPECT_FLOAT_EQ(spent->BlastDamage(), 300.0f);
        runtime.RunFor(0.5f + kAfterDelay);
        EXPECT_NEAR(1000.0f - zombie->hitPoints, 300.0f * (1.0f - 7.0f / 10.5f), 0.05f);
        runtime.RunFor(1.0f);
        EXPECT_FALSE(thrown->activeSelf()) << "back in the pool once its sound is over";
        EXPECT_NEAR(1000.0f - zombie->hitPoints, 300.0f * (1.0f - 7.0f / 10.5f), 0.05f) << "it explodes once";
        EXPECT_FLOAT_EQ(spent->radius, 7.0f);
    }

    // A stored level the talent's table does not reach counts as no bonus.
    TalentLoader::GetTalentData(kBlastRadiusTalent)->Level = 9;
    EXPECT_FLOAT_EQ(grenade->GetComponent<ExplosiveObject>()->BlastRadius(), 7.0f);
}

// A soldier reached by several hit boxes and a zombie by several limbs each lose hit points once,
// at the share of the nearest part (and through that part's multiplier).
TEST_F(ExplosivesTest, AnExplosionDamagesEachFighterOnce)
{
    Soldier soldier = MakeSoldier("5");
    soldier.health->health = 1000.0f;
    soldier.health->shields = 0.0f;
    soldier.root->transform().SetPosition(glm::vec3(2.0f, -1.3f, 0.0f)); // chest at (2, 0, 0), head 0.4 above
    Zombie zombie = MakeZombie(1000.0f);
    zombie.root->transform().SetPosition(glm::vec3(-3.0f, -0.5f, 0.0f)); // leg at (-3, 0, 0), head 1.2 above
    ExplosiveObject* barrel = BarrelAt(glm::vec3(0.0f));
    runtime.Tick();

    barrel->ApplyDamage(150.0f);
    runtime.RunFor(kAfterDelay);
    EXPECT_NEAR(1000.0f - soldier.health->health, 200.0f * (1.0f - 2.0f / 7.0f), 0.05f);
    EXPECT_NEAR(1000.0f - zombie.record->hitPoints, 200.0f * (1.0f - 3.0f / 7.0f) * 0.75f, 0.05f);
}

// A barrel set off by a fighter sets off its neighbour, which reaches farther; the kill of either
// is that fighter's.
TEST_F(ExplosivesTest, ChainReactionsCarryWhoeverSetTheFirstOff)
{
    ExplosiveObject* first = BarrelAt(glm::vec3(0.0f));
    const engine::Ref<ExplosiveObject> firstHandle = first;
    ExplosiveObject* second = BarrelAt(glm::vec3(2.0f, 0.0f, 0.0f));
    CharacterDamage* farZombie = ZombieAt(8.0f);
    runtime.Tick();

    constexpr int kAgent = 5;
    first->ApplyDamage(150.0f, kAgent);
    runtime.RunFor(kAfterDelay);
    EXPECT_TRUE(second->detonated) << "200 x (1 - 2/7) is more than its 100 hit points";
    EXPECT_EQ(second->detonatorId, kAgent);
    EXPECT_FLOAT_EQ(farZombie->hitPoints, 1000.0f);
    runtime.RunFor(kAfterDelay);
    EXPECT_NEAR(1000.0f - farZombie->hitPoints, 200.0f * (1.0f - 6.0f / 7.0f), 0.05f);
    runtime.RunFor(1.0f);
    EXPECT_FALSE(engine::Ref<ExplosiveObject>(firstHandle)) << "a scene barrel is destroyed after use";
}

// In a battle, what a barrel kills is the kill of the fighter who set it off, not the player's.
TEST_F(ExplosivesTest, ABarrelsKillGoesToWhoeverSetItOff)
{
    GameController* battle = AddBattle();
    Soldier enemy = MakeSoldier("6");
    enemy.root->transform().SetPosition(glm::vec3(1.0f, -1.3f, 0.0f));
    ExplosiveObject* barrel = BarrelAt(glm::vec3(0.0f));
    runtime.Tick();

    constexpr int kTeamMate = 2;
    barrel->ApplyDamage(150.0f, kTeamMate);
    runtime.RunFor(kAfterDelay);
    EXPECT_EQ(battle->all_players[6].deaths, 1);
    EXPECT_EQ(battle->all_players[kTeamMate].kills, 1);
    EXPECT_EQ(battle->all_players[0].kills, 0);
}

// A mine that is shot goes off after its delay without a beep; one stepped on beeps first. Its
// blast is full strength out to 1.5 x its radius, reaches soldiers' hit boxes, and stops at walls.
TEST_F(ExplosivesTest, MinesTriggerAndHitWhatTheyCanSee)
{
    MineExplosion* shot = MineAt(glm::vec3(0.0f), 2.0f);
    const engine::Ref<MineExplosion> shotHandle = shot;
    CharacterDamage* inTheOpen = ZombieAt(2.9f); // within 1.5 x 2
    CharacterDamage* behindWall = ZombieAt(-2.5f);
    Box("Wall", kPropLayer, glm::vec3(-1.5f, 0.0f, 0.0f), 1.0f);
    Soldier soldier = MakeSoldier("5");
    soldier.health->health = 1000.0f;
    soldier.health->shields = 0.0f;
    soldier.root->transform().SetPosition(glm::vec3(0.0f, -1.3f, 2.0f));
    runtime.Tick();

    shot->ApplyDamage(1.0f);
    EXPECT_FALSE(shot->triggered);
    runtime.RunFor(kAfterDelay);
    EXPECT_TRUE(shot->audioPlayed);
    EXPECT_NEAR(1000.0f - inTheOpen->hitPoints, 200.0f, 0.01f);
    EXPECT_FLOAT_EQ(behindWall->hitPoints, 1000.0f);
    EXPECT_NEAR(1000.0f - soldier.health->health, 200.0f, 0.01f);
    runtime.RunFor(1.0f);
    EXPECT_FALSE(shotHandle) << "a mine that was shot is removed";

    MineExplosion* stepped = MineAt(glm::vec3(20.0f, 0.0f, 0.0f), 2.0f);
    const engine::Ref<MineExplosion> steppedHandle = stepped;
    auto* walker = Box("Walker", kPlayerLayer, glm::vec3(23.0f, 0.0f, 0.0f), 0.5f);
    auto* player = walker->AddComponent<FPSPlayer>();
    auto* body = walker->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    runtime.Tick();
    walker->transform().SetPosition(glm::vec3(21.0f, 0.0f, 0.0f));
    runtime.RunFor(0.05f);
    EXPECT_TRUE(stepped->triggered);
    EXPECT_FALSE(stepped->audioPlayed);
    runtime.RunFor(kAfterDelay);
    EXPECT_TRUE(stepped->audioPlayed);
    EXPECT_LT(player->hitPoints, 100.0f);
    runtime.RunFor(1.0f);
    EXPECT_TRUE(steppedHandle) << "a mine stepped on stays, hidden";
}

// The scene's crate breaks under enough damage: its box goes at once, the crate itself once its
// break particles have died.
TEST_F(ExplosivesTest, ACrateBreaksAndGoesOnceItsParticlesAreDone)
{
    const engine::Prefab prefab = engine::Resources::LoadPrefab("Templates/Props/Crate");
    ASSERT_TRUE(prefab);
    engine::GameObject* crate = engine::Instantiate(prefab);
    const engine::Ref<engine::GameObject> handle = crate;
    auto* breakable = crate->GetComponent<BreakableObject>();
    runtime.Tick();
    breakable->ApplyDamage(100.0f);
    EXPECT_FALSE(breakable->broken);
    breakable->ApplyDamage(60.0f);
    EXPECT_TRUE(breakable->broken);
    EXPECT_FALSE(crate->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_GT(breakable->breakParticles->particleCount(), 0);
    runtime.RunFor(0.5f);
    EXPECT_TRUE(handle) << "its pieces are still flying";
    runtime.RunFor(1.0f);
    EXPECT_FALSE(handle);
}

// A damage zone hurts what stands in it on one beat shared by every occupant.
TEST_F(ExplosivesTest, ADamageZoneHurtsOnOneSharedBeat)
{
    engine::GameObject* zone = Box("Zone", kPropLayer, glm::vec3(0.0f), 4.0f);
    zone->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto* hazard = zone->AddComponent<DamageZone>();
    hazard->damage = 10.0f;
    hazard->delay = 1.0f;
    CharacterDamage* first = ZombieAt(0.5f);
    CharacterDamage* second = ZombieAt(-0.5f);
    for (CharacterDamage* zombie : {first, second}) {
        auto* body = zombie->gameObject().AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
    }
    runtime.RunFor(2.5f);
    const float taken = (1000.0f - first->hitPoints) + (1000.0f - second->hitPoints);
    EXPECT_FLOAT_EQ(taken, 30.0f) << "a hit every second, to whoever the beat finds";
}

// A launcher round that never meets anything still goes back to its pool at the end of its life.
TEST_F(ExplosivesTest, ALauncherRoundThatNeverHitsGoesBackToThePool)
{
    engine::GameObject* round = engine::GameObject::Create("Round");
    round->SetActive(false);
    round->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
    round->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    round->AddComponent<ExplosiveObject>()->objectPoolIndex = PelObjectPool::kLauncherRoundIndex;
    round->AddComponent<M79BulletObject>();
    auto* pool = engine::GameObject::Create("Pool")->AddComponent<PelObjectPool>();
    pool->objRegistry.resize(PelObjectPool::kLauncherRoundIndex + 1);
    pool->objRegistry[PelObjectPool::kLauncherRoundIndex].poolObject = round;
    pool->objRegistry[PelObjectPool::kLauncherRoundIndex].poolSize = 1;
    runtime.Tick();

    engine::GameObject* fired =
        pool->SpawnPooledObj(PelObjectPool::kLauncherRoundIndex, glm::vec3(0.0f, 50.0f, 0.0f), engine::Quaternion::identity);
    ASSERT_NE(fired, nullptr);
    fired->GetComponent<engine::Rigidbody>()->SetVelocity(glm::vec3(0.0f, 0.0f, 20.0f));
    runtime.RunFor(4.9f);
    EXPECT_TRUE(fired->activeSelf());
    runtime.RunFor(0.2f);
    EXPECT_FALSE(fired->activeSelf());
    EXPECT_FALSE(fired->GetComponent<ExplosiveObject>()->detonated);
}

} // namespace
} // namespace game::testing
