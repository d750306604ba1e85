/*
 * Spawns the soldier and zombie templates from the game's content and checks that their parts are
 * wired as the damage code needs. Component types are registered first, then Spawn loads and
 * instantiates a template, and the tests hit its parts. The results are followed through to the
 * kill counters, the freed ragdoll bodies and the bars above the enemy. Mode controllers are added
 * before the spawn, because an agent's protection depends on the mode it wakes in.
 */
#include "EnemyScene.h"

#include "engine/anim/Animator.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameComponents.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/agents/GunScript.h"

namespace game::testing {
namespace {

class EnemyTemplatesTest : public EnemyScene {
protected:
    void SetUp() override
    {
        // The base goes first: it sets the content root that Spawn loads from.
        EnemyScene::SetUp();
        // Templates name their components by type, so the types have to be registered before one
        // is instantiated.
        RegisterGameComponents();
    }

    // A missing template is recorded as a failure and gives null, so callers assert on the result
    // before using it.
    engine::GameObject* Spawn(const char* path)
    {
        const engine::Prefab prefab = engine::Resources::LoadPrefab(path);
        EXPECT_TRUE(prefab) << path;
        return prefab ? engine::Instantiate(prefab, glm::vec3(0.0f), engine::Quaternion::identity) : nullptr;
    }
};

TEST_F(EnemyTemplatesTest, TheSoldierHasAKinematicHitBoxPerBodyPartAndDiesByTheHead)
{
    // In solo mode the agent wakes unprotected, which is why the headshot below counts without a
    // call to CloseGodMode.
    AddSolo();
    engine::GameObject* soldier = Spawn("Templates/Enemies/Soldier");
    ASSERT_NE(soldier, nullptr);
    auto* health = soldier->GetComponent<HealthScript>();
    ASSERT_NE(health, nullptr);
    const std::vector<HitBox*> parts = soldier->GetComponentsInChildren<HitBox>();
    ASSERT_GE(parts.size(), 6u);
    int heads = 0;
    for (HitBox* part : parts) {
        EXPECT_EQ(part->gameObject().layer(), 13);
        EXPECT_EQ(part->myScript.get(), health);
        // Fatal, because the next line dereferences the body.
        ASSERT_NE(part->myRigidBody, nullptr);
        EXPECT_TRUE(part->myRigidBody->isKinematic());
        EXPECT_NE(part->GetComponent<engine::Collider>(), nullptr);
        heads += part->isHead();
    }
    EXPECT_EQ(heads, 1);
    EXPECT_FALSE(health->isGodMode) << "solo agents are not protected";

    HitBox* head = soldier->transform().Find("Head")->GetComponent<HitBox>();
    EXPECT_FLOAT_EQ(head->damageMultiplyer, 3.0f);
    // An agent's object name is read as its fighter number when its death is reported, so the
    // template's own name has to be replaced first.
    soldier->SetName("4");
    // 45 points times the head's multiplier of 3 makes 135, a lethal hit.
    head->Damage(45.0f, 0, KillType::ShotGun);
    EXPECT_FALSE(health->enabled());
    EXPECT_EQ(manager->headShotNum, 1);
    EXPECT_EQ(GameControllerNormalMode::instance->enemyDeathCounter, 1);
    // One hit on the head must free the bodies of all the parts, not just the one that was struck.
    for (HitBox* part : parts) EXPECT_FALSE(part->myRigidBody->isKinematic()) << part->name();
    EXPECT_FALSE(soldier->GetComponent<engine::Animator>()->enabled()) << "the ragdoll takes over from the animation";
}

TEST_F(EnemyTemplatesTest, TheZombieForwardsLimbHitsAndCountsTheHeadshot)
{
    // The registry, the controller and the tagged player are all in the scene before the zombie
    // wakes.
    EnsureNpcManager();
    GameControllerNormalMode* solo = AddSolo();
    engine::GameObject* player = engine::GameObject::Create("Player");
    player->SetTag("Player");
    engine::GameObject* zombie = Spawn("Templates/Enemies/Zombie");
    ASSERT_NE(zombie, nullptr);
    auto* record = zombie->GetComponent<CharacterDamage>();
    ASSERT_NE(record, nullptr);
    const std::vector<LocationDamage*> limbs = zombie->GetComponentsInChildren<LocationDamage>();
    ASSERT_GE(limbs.size(), 6u);
    int heads = 0;
    for (LocationDamage* limb : limbs) {
        EXPECT_EQ(limb->gameObject().layer(), 13);
        EXPECT_NE(limb->AIComponent, nullptr);
        // The headshot clip is what marks a limb as the head, so exactly one limb may carry it.
        heads += limb->headShot != nullptr;
    }
    EXPECT_EQ(heads, 1);
    EXPECT_GE(record->bodies.size(), 6u);
    EXPECT_NE(record->sliderHp, nullptr);
    runtime.Tick();

    LocationDamage* head = zombie->transform().Find("Head")->GetComponent<LocationDamage>();
    // 20 points times 3 take 60 from the zombie's 100 and leave 40, which is also 40 percent.
    head->ApplyDamage(20.0f, glm::vec3(0.0f), glm::vec3(0.0f, 1.5f, -5.0f), &player->transform(), true, false);
    EXPECT_FLOAT_EQ(record->hitPoints, 40.0f);
    EXPECT_FLOAT_EQ(record->GetNowHpPercent(), 40.0f);
    // Another 60 against the remaining 40: hit points stop at 0 and do not go to -20. A soldier's
    // health, by contrast, may end below zero.
    head->ApplyDamage(20.0f, glm::vec3(0.0f), glm::vec3(0.0f, 1.5f, -5.0f), &player->transform(), true, false);
    EXPECT_FLOAT_EQ(record->hitPoints, 0.0f);
    EXPECT_EQ(manager->killEnemyNum, 1);
    EXPECT_EQ(manager->headShotNum, 1);
    EXPECT_EQ(solo->enemyDeathCounter, 1);
    // The counters are checked right after the hit; the freed bodies, the animator and the bars
    // are checked a frame later.
    runtime.Tick();
    for (const auto& body : record->bodies) EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(record->animatorMain->enabled());
    EXPECT_FALSE(record->hpState->activeSelf()) << "a dead zombie's bars are hidden";
}

TEST_F(EnemyTemplatesTest, ASoldiersBarsShowItsShieldAlwaysAndItsHealthWhileHurt)
{
    GameController* battle = AddBattle();
    // Record 4 matches both the object name and the targetId given below, so the name shown over
    // the agent must come from this entry.
    battle->all_players[4].name = "Viper";
    engine::GameObject* soldier = Spawn("Templates/Enemies/Soldier");
    ASSERT_NE(soldier, nullptr);
    soldier->SetName("4");
    soldier->GetComponent<GunScript>()->targetId = 4;
    auto* brain = soldier->GetComponent<BaseScript>();
    auto* health = soldier->GetComponent<HealthScript>();
    // An agent woken in a battle ignores damage for its first seconds; ending that now lets the
    // chest hit count.
    health->CloseGodMode();
    runtime.Tick();
    EXPECT_TRUE(brain->teamState->activeSelf());
    EXPECT_FALSE(brain->hpState->activeSelf());
    EXPECT_EQ(brain->nameText->text, "Viper");

    // The hit drains both at once: health goes from 100 to 78, shown against a full bar of 110,
    // and shields go from 25 to 3.
    soldier->transform().Find("Chest")->GetComponent<HitBox>()->Damage(22.0f, 0, KillType::ShotGun);
    runtime.Tick();
    EXPECT_TRUE(brain->hpState->activeSelf());
    EXPECT_FLOAT_EQ(brain->sliderHp->fillAmount(), 78.0f / 110.0f);
    EXPECT_FLOAT_EQ(brain->sliderShield->fillAmount(), 3.0f / 25.0f);

    // The fill is a share of maxShields, which has no value when the maximum is zero; the bar must
    // then read 0.
    health->maxShields = 0.0f;
    runtime.Tick();
    EXPECT_FLOAT_EQ(brain->sliderShield->fillAmount(), 0.0f) << "no shields, an empty bar";

    // No frame runs between this hit and the checks, so the death itself has to hide the bars.
    soldier->transform().Find("Head")->GetComponent<HitBox>()->Damage(100.0f, 0, KillType::ShotGun);
    EXPECT_FALSE(brain->teamState->activeSelf()) << "a dead agent's bars are hidden at once";
    EXPECT_FALSE(brain->hpState->activeSelf());
}

} // namespace
} // namespace game::testing
