/*
 * Brings soldier prefabs to life in the AgentScene world and checks them from wiring up to
 * behaviour. Spawn loads and places a soldier; the first test then only inspects its components,
 * while the other two let the simulation run through RunUntil and watch live state until a
 * condition holds. Game components are registered in SetUp, after the base scene is built and
 * before a test loads a prefab.
 */
#include "AgentScene.h"

#include "engine/core/Quaternion.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/agents/CoverFinderScript.h"
#include "game/agents/GrenadeScript.h"
#include "game/agents/RotateToAimGunScript.h"

namespace game::testing {
namespace {

class SoldierTemplatesTest : public AgentScene {
protected:
    void SetUp() override
    {
        AgentScene::SetUp();
        RegisterGameComponents();
    }

    // A failed load is recorded but does not stop the test, because gtest's ASSERT macros cannot
    // be used in a function that returns a value. The caller gets null then and has to check for
    // it.
    engine::GameObject* Spawn(const char* path, const glm::vec3& position = glm::vec3(0.0f, 0.0f, 15.0f))
    {
        const engine::Prefab prefab = engine::Resources::LoadPrefab(path);
        EXPECT_TRUE(prefab) << path;
        return prefab ? engine::Instantiate(prefab, position, engine::Quaternion::Euler(0.0f, 180.0f, 0.0f)) : nullptr;
    }
};

TEST_F(SoldierTemplatesTest, EverySideHasItsTeamsAndTheSameArmedSoldier)
{
    struct Case {
        const char* path;
        int team;
        std::vector<int> enemies;
        bool friendlyToThePlayer;
    };
    // The FFA soldier lists its own team 2 among its enemies, unlike the other three. Only the
    // blue one, on team 1, counts as friendly here.
    const Case cases[] = {
        {"Templates/Enemies/Soldier", 0, {1}, false},
        {"Templates/Enemies/SoldierRed", 0, {1}, false},
        {"Templates/Enemies/SoldierBlue", 1, {0}, true},
        {"Templates/Enemies/SoldierFFA", 2, {1, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::GameObject* soldier = Spawn(c.path);
        ASSERT_NE(soldier, nullptr);
        auto* target = soldier->GetComponent<TargetScript>();
        EXPECT_EQ(target->myTeamID, c.team);
        EXPECT_EQ(target->enemyTeamsIDs, c.enemies);
        EXPECT_EQ(soldier->GetComponent<HealthScript>()->isFriendly(0), c.friendlyToThePlayer);
        auto* gun = soldier->GetComponent<GunScript>();
        EXPECT_EQ(gun->currentWeapon, 4) << "the killer card names its AK47";
        EXPECT_TRUE(gun->bulletObject);
        EXPECT_TRUE(gun->secondaryFireObject);
        EXPECT_NE(gun->bulletSpawn.get(), nullptr);
        EXPECT_NE(gun->grenadeSpawn.get(), nullptr);
        EXPECT_NE(soldier->GetComponent<engine::NavMeshAgent>(), nullptr);
        EXPECT_NE(soldier->GetComponent<CoverFinderScript>(), nullptr);
        EXPECT_NE(soldier->GetComponent<RotateToAimGunScript>()->gunTransform.get(), nullptr);
        EXPECT_EQ(target->eyeTransform->name(), "Head");
        // The overhead name is a line of small letters inside its world-space canvas, not metres tall.
        const auto* canvas = dynamic_cast<engine::RectTransform*>(soldier->transform().Find("State Canvas"));
        const engine::Transform* name = soldier->transform().Find("State Canvas/Name");
        ASSERT_TRUE(canvas && name);
        // Font size times the name's world scale is a world height; dividing by the canvas's world
        // scale turns it into canvas units, the ones rect() uses. Size 20 at scale 0.005 under a
        // canvas at 0.01 gives 10.
        const float letterHeight = static_cast<float>(name->gameObject().GetComponent<engine::Text>()->fontSize) *
                                   name->lossyScale().y / canvas->lossyScale().y;
        EXPECT_LT(letterHeight, canvas->rect().height);
        // Removed at once, so the next template is not spawned on top of this one.
        engine::Object::DestroyImmediate(soldier);
    }
}

TEST_F(SoldierTemplatesTest, TheSoloSoldierSpotsThePlayerAndShootsAtHim)
{
    engine::GameObject* soldier = Spawn("Templates/Enemies/Soldier");
    ASSERT_NE(soldier, nullptr);
    // It wanders off at first; it turns round soon enough to notice the player in plain view.
    EXPECT_TRUE(RunUntil(20.0f, [&] { return soldier->GetComponent<BaseScript>()->engaging; }));
    EXPECT_TRUE(RunUntil(10.0f, [&] { return player->hitPoints < 100.0f; })) << "a real fight";
}

TEST_F(SoldierTemplatesTest, AThrownGrenadeLandsNearItsTargetAndTheSoldiersNearItRun)
{
    MakeWall({0.0f, -0.5f, 0.0f}, {80.0f, 1.0f, 80.0f});  // a floor to land on
    Move(*playerObject, {0.0f, 1.0f, 0.0f});
    player->isGodMode = true;
    engine::GameObject* thrower = Spawn("Templates/Enemies/Soldier", {0.0f, 0.0f, 16.0f});
    engine::GameObject* bystander = Spawn("Templates/Enemies/Soldier", {3.0f, 0.0f, 2.0f});
    auto* gun = thrower->GetComponent<GunScript>();
    gun->oddsToSecondaryFire = 1.01f;
    gun->timer = -1;
    // The search below does not ask who threw the grenade, so the bystander must not throw one
    // too.
    bystander->GetComponent<GunScript>()->canDropGrenda = false;
    runtime.Tick();
    thrower->GetComponent<TargetScript>()->CheckForLOSAwareness(true);
    GrenadeScript* grenade = nullptr;
    // A grenade still in the hand has a parent transform; one without a parent has been released.
    ASSERT_TRUE(RunUntil(8.0f, [&] {
        for (GrenadeScript* live : engine::GameObject::FindObjectsOfType<GrenadeScript>())
            if (!live->transform().parent()) grenade = live;
        return grenade != nullptr;
    })) << "thrown, not only taken in hand";
    // The grenade is destroyed during the next wait. The Ref then tests false, where the raw
    // pointer would dangle.
    const engine::Ref<GrenadeScript> flying = grenade;
    glm::vec3 landed(0.0f);
    // The position is copied on each poll while the grenade exists, so the last copy outlives it.
    ASSERT_TRUE(RunUntil(4.0f, [&] {
        if (flying) landed = flying->transform().position();
        return !flying;
    }));
    // Height is ignored: only x and z are measured from the origin, above which the player stands.
    EXPECT_LT(glm::distance(glm::vec2(landed.x, landed.z), glm::vec2(0.0f)), 4.0f) << landed.x << ", " << landed.z;
    // The bystander began at (3, 0, 2), about 3.6 from the origin, so with a landing there it
    // passes only by having moved away.
    EXPECT_GT(glm::distance(glm::vec3(bystander->transform().position()), landed), 5.0f) << "it ran from the blast";
}

} // namespace
} // namespace game::testing
