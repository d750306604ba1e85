/*
 * Builds small enemies in code and gives tests the scene around them. SetUp puts process-wide
 * state (store, random seed, talent locks, player count) into a known condition and notes the task
 * counters, and TearDown hands the earlier store back. MakeSoldier and MakeZombie assemble an
 * inactive object, let AddPart or AddLimb hang body parts under it, and then wake it. Tests add a
 * mode controller, strike a part, and read the result from the enemy, the manager and the task
 * differences.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/KeyValueStore.h"
#include "game/agents/BaseScript.h"
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/ControllerScript.h"
#include "game/enemies/HealthScript.h"
#include "game/enemies/HitBox.h"
#include "game/enemies/LocationDamage.h"
#include "game/enemies/RemoveBody.h"
#include "game/enemies/TargetScript.h"
#include "game/hud/SimpleHUD.h"
#include "game/match/GameConfig.h"
#include "game/match/GameController.h"
#include "game/match/GameControllerNormalMode.h"
#include "game/match/GameManager.h"
#include "game/progression/TalentLoader.h"
#include "game/progression/TaskManager.h"
#include "game/zombies/AI.h"
#include "game/zombies/NPCRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::testing {

// A match scene built in code: the HUD, the match tally and a fresh archive; the mode controller
// and the enemies are added by each test.
class EnemyScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        // InstallShared hands back the store it replaces; it is kept so that TearDown can
        // reinstall it and nothing this test writes reaches the earlier one.
        previousStore_ = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        // A fixed seed gives chance-based tests the same draws on each run.
        engine::Random::InitState(7);
        engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
        // The talent table outlives a test, so a talent left unlocked by an earlier one would
        // raise damage here. Level and Value stay as they were; SetTalent writes them along with
        // the lock.
        for (TalentData& talent : TalentLoader::Talents()) talent.Unlock = false;
        GameConfig::currentPlayerCount = 8;
        engine::GameObject* match = engine::GameObject::Create("Match");
        hud = match->AddComponent<SimpleHUD>();
        manager = match->AddComponent<GameManager>();
        // TaskManager is a shared instance whose counters are not reset, so tests compare against
        // these starting values.
        killsBefore = TaskManager::Instance().killCount;
        headShotsBefore = TaskManager::Instance().headShotCount;
    }

    void TearDown() override { engine::KeyValueStore::InstallShared(std::move(previousStore_)); }

    GameController* AddBattle()
    {
        // Add the controller before an agent wakes when the test depends on the mode: in a battle
        // a waking agent starts out protected.
        return engine::GameObject::Create("Battle")->AddComponent<GameController>();
    }

    GameControllerNormalMode* AddSolo()
    {
        auto* solo = engine::GameObject::Create("Solo")->AddComponent<GameControllerNormalMode>();
        solo->enemiesCount = 5;
        solo->livePeople = 5;
        return solo;
    }

    // Plain pointers into the scene that own nothing; they dangle once root is destroyed. bodies
    // holds the head first and then the chest, the order in which MakeSoldier adds them.
    struct Soldier {
        engine::GameObject* root = nullptr;
        HealthScript* health = nullptr;
        HitBox* head = nullptr;
        HitBox* chest = nullptr;
        std::vector<engine::Rigidbody*> bodies;
    };

    // An agent of the enemy side (team 0) with a head and a chest, named by its fighter number.
    // Objects created inactive get their fields before they wake, as a template's would.
    Soldier MakeSoldier(const std::string& name = "5", int team = 0)
    {
        Soldier soldier;
        soldier.root = engine::GameObject::Create(name);
        // Kept inactive while it is wired, so the team, the health record and the parts are all in
        // place when the components wake.
        soldier.root->SetActive(false);
        auto* target = soldier.root->AddComponent<TargetScript>();
        target->myTeamID = team;
        soldier.root->AddComponent<BaseScript>();
        // Must exist before the AddPart calls, which write through soldier.health.
        soldier.health = soldier.root->AddComponent<HealthScript>();
        // The multiplier scales the hit: 20 points on the head cost 60, on the chest 20.
        soldier.head = AddPart(soldier, "Head", 3.0f, glm::vec3(0.0f, 1.7f, 0.0f));
        soldier.chest = AddPart(soldier, "Chest", 1.0f, glm::vec3(0.0f, 1.3f, 0.0f));
        soldier.root->SetActive(true);
        // Has to follow the activation, since waking in a battle switches protection on; cleared
        // any earlier, it would be set again and hits would do nothing.
        soldier.health->isGodMode = false;
        return soldier;
    }

    struct Zombie {
        engine::GameObject* root = nullptr;
        AI* brain = nullptr;
        CharacterDamage* record = nullptr;
        LocationDamage* head = nullptr;
        LocationDamage* leg = nullptr;
        std::vector<engine::Rigidbody*> bodies;
    };

    // A zombie of faction 2 with a head and a leg, each a kinematic body on the enemy layer.
    Zombie MakeZombie(float hitPoints = 100.0f, int faction = 2)
    {
        Zombie zombie;
        zombie.root = engine::GameObject::Create("Zombie");
        zombie.root->SetActive(false);
        zombie.brain = zombie.root->AddComponent<AI>();
        zombie.brain->factionNum = faction;
        zombie.record = zombie.root->AddComponent<CharacterDamage>();
        zombie.record->hitPoints = hitPoints;
        zombie.head = AddLimb(zombie, "Head", 3.0f, glm::vec3(0.0f, 1.7f, 0.0f));
        zombie.head->headShot = HeadShotClip();
        zombie.leg = AddLimb(zombie, "Leg", 0.75f, glm::vec3(0.0f, 0.5f, 0.0f));
        zombie.root->SetActive(true);
        return zombie;
    }

    static std::shared_ptr<const engine::AudioClip> HeadShotClip()
    {
        return engine::AudioClip::Load("Music/Sound_HeadShoot");
    }

    // Talent `id` unlocked at level 1 with `value` (ten-thousandths), or locked when 0.
    static void SetTalent(int id, int value)
    {
        // A fatal assertion in a helper returns from the helper alone: the calling test goes on,
        // already marked as failed.
        TalentData* talent = TalentLoader::GetTalentData(id);
        ASSERT_NE(talent, nullptr);
        talent->Unlock = value != 0;
        talent->Level = 1;
        // Entry 1 carries the value to match Level 1; entry 0 is filler. A value of 2000 means
        // 0.2, which turns a 60 point headshot into 72.
        talent->Value = {0, value};
    }

    void EnsureNpcManager()
    {
        // Creates the registry only when none is found, so a repeated call does not add a second
        // one.
        if (!NPCRegistry::Find()) engine::GameObject::Create("NPC Manager")->AddComponent<NPCRegistry>();
    }

    int TaskKills() const { return TaskManager::Instance().killCount - killsBefore; }
    int TaskHeadShots() const { return TaskManager::Instance().headShotCount - headShotsBefore; }

    // Being a member, it is constructed before SetUp creates the first object and still stands
    // while TearDown runs.
    engine::Runtime runtime;
    SimpleHUD* hud = nullptr;
    GameManager* manager = nullptr;

private:
    HitBox* AddPart(Soldier& soldier, const std::string& name, float multiplier, const glm::vec3& position)
    {
        engine::GameObject* part = engine::GameObject::Create(name, &soldier.root->transform());
        part->SetLayer(13);
        part->transform().SetLocalPosition(position);
        part->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.3f));
        auto* body = part->AddComponent<engine::Rigidbody>();
        // Kinematic while the soldier lives; death sets the bodies listed in health->rigidbodies
        // free, so a body left out of that list would stay fixed.
        body->SetIsKinematic(true);
        soldier.bodies.push_back(body);
        soldier.health->rigidbodies.emplace_back(body);
        auto* hitBox = part->AddComponent<HitBox>();
        hitBox->damageMultiplyer = multiplier;
        // The hit box passes its scaled damage to this script, which is how a test that strikes a
        // part reaches the soldier's health.
        hitBox->myScript = soldier.health;
        return hitBox;
    }

    // Unlike AddPart, this links nothing to the record or the brain: the body goes into
    // zombie.bodies for the test's own use, and the limb gets just its multiplier.
    LocationDamage* AddLimb(Zombie& zombie, const std::string& name, float multiplier, const glm::vec3& position)
    {
        engine::GameObject* limb = engine::GameObject::Create(name, &zombie.root->transform());
        limb->SetLayer(13);
        limb->transform().SetLocalPosition(position);
        limb->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.3f));
        auto* body = limb->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        zombie.bodies.push_back(body);
        auto* location = limb->AddComponent<LocationDamage>();
        location->damageMultiplier = multiplier;
        return location;
    }

    std::unique_ptr<engine::KeyValueStore> previousStore_;
    int killsBefore = 0;
    int headShotsBefore = 0;
};

} // namespace game::testing
