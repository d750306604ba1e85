/*
 * Checks the registry that gives targets their identifiers and sorts them into each other's ally
 * and enemy lists by team. A target registers itself when it wakes, so the registry has to exist
 * first and the teams have to be set before activation. Later changes reach the lists either at
 * once or at the next UpdateAllEnemiesEnemyLists, depending on the call that made them. The last
 * test leaves the lists aside and follows a melee hit from a target to the player's vitals.
 */
#include "EnemyScene.h"

#include "game/player/FPSPlayer.h"

namespace game::testing {
namespace {

class TargetRegistryTest : public EnemyScene {
protected:
    void SetUp() override
    {
        EnemyScene::SetUp();
        // Created ahead of any target, since a target that wakes without a registry stays
        // unregistered.
        registry = engine::GameObject::Create("Registry")->AddComponent<ControllerScript>();
    }

    // Targets wake on creation, so the teams are given before activation.
    TargetScript* MakeTarget(const std::string& name, int team, std::vector<int> allies, std::vector<int> enemies)
    {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetActive(false);
        auto* target = object->AddComponent<TargetScript>();
        target->myTeamID = team;
        target->alliedTeamsIDs = std::move(allies);
        target->enemyTeamsIDs = std::move(enemies);
        object->SetActive(true);
        return target;
    }

    // Keeps the order of the list, so the comparisons check order as well as membership.
    static std::vector<int> Ids(const std::vector<Target>& targets)
    {
        std::vector<int> ids;
        for (const Target& target : targets) ids.push_back(target.uniqueIdentifier);
        return ids;
    }

    ControllerScript* registry = nullptr;
};

TEST_F(TargetRegistryTest, TargetsGetFreshIdentifiersAndLearnFriendsAndEnemies)
{
    TargetScript* player = MakeTarget("Player", 1, {1}, {0});
    TargetScript* mate = MakeTarget("1", 1, {1}, {0});
    TargetScript* enemy = MakeTarget("4", 0, {0}, {1});
    EXPECT_EQ(player->GetUniqueID(), 1);
    EXPECT_EQ(mate->GetUniqueID(), 2);
    EXPECT_EQ(enemy->GetUniqueID(), 3);
    // A target is listed among its own allies, hence the player's 1 beside its mate's 2.
    EXPECT_EQ(Ids(player->allyTargets), (std::vector<int>{1, 2}));
    EXPECT_EQ(Ids(player->enemyTargets), (std::vector<int>{3}));
    EXPECT_EQ(Ids(enemy->enemyTargets), (std::vector<int>{1, 2}));

    enemy->targetPriority = -1.0f;
    // Rebuilds the lists so that they take the changed priority into account.
    registry->UpdateAllEnemiesEnemyLists();
    EXPECT_TRUE(player->enemyTargets.empty()) << "a negative priority hides the target";

    player->RemoveThisTargetFromPLay();
    EXPECT_EQ(Ids(mate->allyTargets), (std::vector<int>{2}));
    // An unknown identifier removes nothing. The two that remain are the mate and the enemy, which
    // is hidden from the lists but still registered.
    registry->RemoveTargetFromTargetList(99);
    EXPECT_EQ(registry->GetCurrentTargets().size(), 2u);

    player->RegisterThisTargetFromPLay();
    EXPECT_EQ(player->GetUniqueID(), 4) << "identifiers are never reused";
}

TEST_F(TargetRegistryTest, ChangingTeamsMovesATargetBetweenTheLists)
{
    TargetScript* watcher = MakeTarget("Watcher", 1, {1}, {0});
    TargetScript* turncoat = MakeTarget("Turncoat", 1, {1}, {0});
    EXPECT_EQ(Ids(watcher->allyTargets), (std::vector<int>{1, 2}));
    // Setting the team through the target refreshes the watcher's lists with no further call.
    turncoat->SetNewTeam(0);
    EXPECT_EQ(turncoat->myTeamID, 0);
    EXPECT_EQ(Ids(watcher->allyTargets), (std::vector<int>{1}));
    EXPECT_EQ(Ids(watcher->enemyTargets), (std::vector<int>{2}));

    // Identifier 2 is the turncoat, sent back to team 1. With false as the last argument the lists
    // are left stale.
    registry->ChangeAgentsTeam(2, 1, false);
    EXPECT_EQ(Ids(watcher->enemyTargets), (std::vector<int>{2})) << "lists wait until asked";
    registry->UpdateAllEnemiesEnemyLists();
    EXPECT_TRUE(watcher->enemyTargets.empty());
}

TEST_F(TargetRegistryTest, ADestroyedTargetLeavesTheRegistry)
{
    TargetScript* watcher = MakeTarget("Watcher", 1, {1}, {0});
    TargetScript* enemy = MakeTarget("Enemy", 0, {0}, {1});
    engine::Object::Destroy(&enemy->gameObject());
    // The destruction takes effect during this frame, and the target unregisters without being
    // asked to.
    runtime.Tick();
    EXPECT_TRUE(watcher->enemyTargets.empty());
    EXPECT_EQ(registry->GetCurrentTargets().size(), 1u);
}

TEST_F(TargetRegistryTest, WithoutARegistryATargetStaysUnregistered)
{
    // Removed at once, so the target made below finds no registry when it wakes.
    engine::Object::DestroyImmediate(&registry->gameObject());
    engine::LogCapture log;
    TargetScript* lonely = MakeTarget("Lonely", 1, {1}, {0});
    EXPECT_TRUE(log.Contains("No AI Controller Found!"));
    // Identifiers start at 1, so 0 marks a target that was never registered.
    EXPECT_EQ(lonely->GetUniqueID(), 0);
    // Removing a target that was never registered, with no registry left, has to pass quietly.
    lonely->RemoveThisTargetFromPLay();
}

TEST_F(TargetRegistryTest, AMeleeHitOnThePlayersTargetReachesThePlayersVitals)
{
    TargetScript* target = MakeTarget("Player", 1, {1}, {0});
    // The vitals sit on the same object as the target, which passes the hit on to them: 100 - 30 =
    // 70.
    auto* vitals = target->gameObject().AddComponent<FPSPlayer>();
    AddBattle();
    target->ApplyDamage(30.0f);
    EXPECT_FLOAT_EQ(vitals->hitPoints, 70.0f) << "an agent's melee hit counts as the environment's, never a team-mate's";
}

} // namespace
} // namespace game::testing
