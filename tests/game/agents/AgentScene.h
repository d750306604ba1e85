/*
 * Sets up the small world the agent tests share and builds the soldiers they put into it. SetUp
 * lays the floor first, then the match and the registry, then the player, and ends with one tick
 * so that a test starts in a running frame loop. A test then calls MakeSoldier, which wires brain,
 * sight, gun, health and chest together and hands back raw pointers to them. Targets tells whether
 * such a soldier is after the player. The soldiers stay until their root is destroyed, so a test
 * that loops over cases has to remove them itself.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/nav/NavFixtures.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/KeyValueStore.h"
#include "game/agents/BaseScript.h"
#include "game/agents/GunScript.h"
#include "game/enemies/ControllerScript.h"
#include "game/enemies/HealthScript.h"
#include "game/enemies/HitBox.h"
#include "game/enemies/TargetScript.h"
#include "game/hud/SimpleHUD.h"
#include "game/match/GameConfig.h"
#include "game/match/GameController.h"
#include "game/match/GameControllerNormalMode.h"
#include "game/match/GameManager.h"
#include "game/player/FPSPlayer.h"
#include "game/progression/TalentLoader.h"
#include "support/FloorScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game::testing {

// An 80 x 80 m walkable floor, the target registry, a running solo match and the player (team 1)
// standing at the origin. Soldiers of team 0 are added by each test; they stand on their feet,
// look from 1.6 m and are aimed at the chest, 1.3 m up.
class AgentScene : public FloorScene {
protected:
    static constexpr float kEye = 1.6f;

    void SetUp() override
    {
        SetUpFloor(5);
        // A gun whose agent has no numeric name is expected to take half of this, 4, as its id.
        GameConfig::currentPlayerCount = 8;

        engine::GameObject* match = engine::GameObject::Create("Match");
        match->AddComponent<SimpleHUD>();
        match->AddComponent<GameManager>();
        registry = engine::GameObject::Create("AI Controller")->AddComponent<ControllerScript>();
        solo = engine::GameObject::Create("Solo")->AddComponent<GameControllerNormalMode>();
        // Brains stop setting destinations once the match leaves this state, so it is set before
        // the tick below.
        solo->curStatu = GameStatu::INGAME;
        solo->enemiesCount = 10;
        solo->livePeople = 10;

        MakeInactivePlayer(0.5f, 2.0f);
        playerTarget = playerObject->AddComponent<TargetScript>();
        // The team fields are filled while the player is still inactive. They mirror what
        // MakeSoldier gives team 0, so the two sides are enemies of each other.
        playerTarget->myTeamID = 1;
        playerTarget->alliedTeamsIDs = {1};
        playerTarget->enemyTeamsIDs = {0};
        playerObject->SetActive(true);
        runtime.Tick();
    }

    struct SoldierSetup {
        glm::vec3 position{0.0f, 0.0f, 10.0f};
        // Degrees about the vertical; 180 faces the origin from +z.
        float yaw = 180.0f;
        // Has to be 0 or 1, because the enemy team is computed as 1 - team; a 2 would make the
        // enemy team -1.
        int team = 0;
        // Doubles as the fighter id when it is a number: "5" fights as fighter 5.
        std::string name = "Soldier";
        BaseScript::AIType type = BaseScript::AIType::Berserker;
        bool withGun = false;
        bool withAgent = true;
    };

    // Plain pointers into one object tree. They dangle once root is destroyed, so nothing here may
    // be used after that.
    struct Soldier {
        engine::GameObject* root = nullptr;
        BaseScript* brain = nullptr;
        TargetScript* target = nullptr;
        HealthScript* health = nullptr;
        GunScript* gun = nullptr;
        HitBox* chest = nullptr;
    };

    // A soldier with a head and a chest on the enemy layer, its brain, sight and health; a gun
    // without a bullet template unless asked. Fields are set before it wakes, as a template's.
    Soldier MakeSoldier(const SoldierSetup& setup)
    {
        Soldier soldier;
        engine::GameObject* root = soldier.root = engine::GameObject::Create(setup.name);
        root->SetActive(false);
        root->transform().SetPosition(setup.position);
        root->transform().SetEulerAngles(glm::vec3(0.0f, setup.yaw, 0.0f));
        if (setup.withAgent) {
            auto* agent = root->AddComponent<engine::NavMeshAgent>();
            agent->radius = 0.35f;
            agent->height = 1.8f;
        }
        // Just a transform to look from. It has no collider, so the chest is the one part that can
        // be hit unless a test adds another box.
        engine::GameObject* head = engine::GameObject::Create("Head", &root->transform());
        head->SetLayer(13);
        head->transform().SetLocalPosition(glm::vec3(0.0f, kEye, 0.0f));
        engine::GameObject* chest = engine::GameObject::Create("Chest", &root->transform());
        chest->SetLayer(13);
        chest->transform().SetLocalPosition(glm::vec3(0.0f, 1.3f, 0.0f));
        // Centred at 1.3 m, the box reaches from 1.05 m to 1.55 m above the feet.
        chest->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.44f, 0.5f, 0.24f));
        chest->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        soldier.chest = chest->AddComponent<HitBox>();
        soldier.target = root->AddComponent<TargetScript>();
        soldier.target->myTeamID = setup.team;
        soldier.target->alliedTeamsIDs = {setup.team};
        soldier.target->enemyTeamsIDs = {1 - setup.team};
        soldier.target->eyeTransform = &head->transform();
        soldier.target->myLOSTarget = &chest->transform();
        soldier.brain = root->AddComponent<BaseScript>();
        soldier.brain->myAIType = setup.type;
        soldier.brain->myIdleBehaviour = BaseScript::IdleBehaviour::Custom;
        soldier.gun = root->AddComponent<GunScript>();
        soldier.health = root->AddComponent<HealthScript>();
        soldier.health->myTargetScript = soldier.target;
        // With no shields a blow shows in full on the health: 100 less 30 leaves 70.
        soldier.health->shields = 0.0f;
        soldier.chest->myScript = soldier.health;
        // Wakes the finished tree. A test that changes the gun's volley bounds later has to call
        // Awake again.
        root->SetActive(true);
        return soldier;
    }

    bool Targets(const Soldier& soldier) const
    {
        // Compares identity, so a soldier without a target, or one after another soldier, gives
        // false.
        return soldier.brain->targetTransform.get() == &playerObject->transform();
    }

    ControllerScript* registry = nullptr;
    GameControllerNormalMode* solo = nullptr;
    TargetScript* playerTarget = nullptr;
};

} // namespace game::testing
