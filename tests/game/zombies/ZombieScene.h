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
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/LocationDamage.h"
#include "game/enemies/WaypointGroup.h"
#include "game/match/GameControllerNormalMode.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/progression/TalentLoader.h"
#include "game/progression/equip.h"
#include "game/weapons/WeaponBehavior.h"
#include "game/zombies/AI.h"
#include "game/zombies/NPCAttack.h"
#include "game/zombies/NPCRegistry.h"
#include "support/FloorScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game::testing {

// An 80 x 80 m walkable floor around the origin, the "NPC Manager", a solo match in progress and
// the player standing at the origin with a held weapon that has not fired. Zombies are added by
// each test; they stand on their feet and look from 1.5 m.
class ZombieScene : public FloorScene {
protected:
    static constexpr float kEye = 1.5f;

    void SetUp() override
    {
        SetUpFloor(11);
        equip::Equips().clear();

        engine::GameObject::Create("NPC Manager")->AddComponent<NPCRegistry>();
        solo = engine::GameObject::Create("Solo")->AddComponent<GameControllerNormalMode>();
        solo->isZombieMode = true;
        solo->curStatu = GameStatu::INGAME;
        solo->enemiesCount = 10;
        solo->livePeople = 10;

        MakeInactivePlayer(0.55f, 2.1f);
        // The stance is set by each test; the walker does not run.
        walker = playerObject->AddComponent<FPSRigidBodyWalker>();
        walker->SetEnabled(false);
        engine::GameObject* weaponObject = engine::GameObject::Create("Rifle", &playerObject->transform());
        weaponObject->SetActive(false);
        weapon = weaponObject->AddComponent<WeaponBehavior>();
        playerObject->SetActive(true);
        runtime.Tick();
        player->WeaponBehaviorComponent = weapon;
    }

    struct ZombieSetup {
        glm::vec3 position{0.0f};
        float yaw = 0.0f;
        int faction = 2;
        bool lieSpawn = false;
        bool huntPlayer = false;
        bool standWatch = false;
        float shootRange = 1.5f;
        float inaccuracy = 0.0f;
        WaypointGroup* route = nullptr;
        int firstWaypoint = 1;
        bool withAgent = true;
    };

    // A melee zombie: a body box on the enemy layer, its brain, health record and attack.
    // Created inactive and woken once its fields are set, as a template's would be.
    AI* MakeZombie(const ZombieSetup& setup)
    {
        engine::GameObject* root = engine::GameObject::Create("Zombie");
        root->SetActive(false);
        root->SetLayer(13);
        root->transform().SetPosition(setup.position);
        root->transform().SetEulerAngles(glm::vec3(0.0f, setup.yaw, 0.0f));
        if (setup.withAgent) {
            auto* agent = root->AddComponent<engine::NavMeshAgent>();
            agent->radius = 0.4f;
            agent->height = 1.8f;
        }
        auto* brain = root->AddComponent<AI>();
        brain->factionNum = setup.faction;
        brain->eyeHeight = kEye;
        brain->runSpeed = 4.0f;
        brain->walkSpeed = 2.0f;
        brain->shootRange = setup.shootRange;
        brain->lieSpawn = setup.lieSpawn;
        brain->huntPlayer = setup.huntPlayer;
        brain->standWatch = setup.standWatch;
        brain->waypointGroup = setup.route;
        brain->firstWaypoint = setup.firstWaypoint;
        root->AddComponent<CharacterDamage>();
        auto* attack = root->AddComponent<NPCAttack>();
        attack->range = 2.5f;
        attack->inaccuracy = setup.inaccuracy;
        engine::GameObject* body = engine::GameObject::Create("Body", &root->transform());
        body->SetLayer(13);
        body->transform().SetLocalPosition(glm::vec3(0.0f, 1.0f, 0.0f));
        body->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.5f, 1.8f, 0.3f));
        body->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        body->AddComponent<LocationDamage>();
        root->SetActive(true);
        return brain;
    }

    // A route whose waypoints are its children, in order.
    WaypointGroup* MakeRoute(const std::vector<glm::vec3>& points)
    {
        engine::GameObject* group = engine::GameObject::Create("Route");
        for (std::size_t i = 0; i < points.size(); ++i)
            engine::GameObject::Create("Waypoint" + std::to_string(i + 1), &group->transform())
                ->transform()
                .SetPosition(points[i]);
        return group->AddComponent<WaypointGroup>();
    }

    void MovePlayer(const glm::vec3& position) { Move(*playerObject, position); }

    // The player's weapon goes off now.
    void PlayerFires(bool silenced = false)
    {
        weapon->silentShots = silenced;
        weapon->shootStartTime = engine::Time::time();
    }

    static float FlatDistance(const glm::vec3& a, const glm::vec3& b)
    {
        return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
    }

    bool Targets(const AI& brain) const { return brain.target.get() == &playerObject->transform(); }
    // It noticed a target and is after it.
    static bool Chasing(const AI& brain) { return brain.IsRoutineRunning("AttackTarget"); }

    GameControllerNormalMode* solo = nullptr;
    FPSRigidBodyWalker* walker = nullptr;
    WeaponBehavior* weapon = nullptr;
};

} // namespace game::testing
