/*
 * Tests what a soldier's brain decides and carries out: melee blows, charging, dodging,
 * staggering, fleeing a grenade and taking cover. Tests of a single decision set the target by
 * hand and call the brain's step directly, then run time for its effect; the others let the frame
 * loop drive it. A tick usually stands between building a soldier and giving it orders. Cover
 * nodes come into play through the registry, so they have to exist before it gathers them.
 */
#include "AgentScene.h"

#include "game/agents/CoverFinderScript.h"
#include "game/agents/CoverNodeScript.h"
#include "game/agents/CustomAIBehaviour.h"
#include "game/agents/Dodge.h"
#include "game/agents/RunAwayFromGrenade.h"

namespace game::testing {
namespace {

class BrainTest : public AgentScene {
protected:
    // The group has to match that of the finder for the node to be considered. Call this before
    // GatherCoverNodes.
    CoverNodeScript* MakeNode(const glm::vec3& position, int group = 0)
    {
        engine::GameObject* node = engine::GameObject::Create("Node");
        node->transform().SetPosition(position);
        auto* script = node->AddComponent<CoverNodeScript>();
        script->coverNodeGroup = group;
        return script;
    }
};

TEST_F(BrainTest, AMeleeBlowCarriesTheAttackersIdAndLandsOnlyOnATargetStillInReach)
{
    GameController* battle = engine::GameObject::Create("Battle")->AddComponent<GameController>();
    battle->curStatu = GameStatu::INGAME;
    battle->IsTeamMode = true;
    // The solo match is stood down and removed, which leaves the team battle as the running one.
    // The fixture's solo pointer is dead after this, so the rest of the test must not use it.
    solo->curStatu = GameStatu::NONE;
    engine::Object::DestroyImmediate(&solo->gameObject());

    struct Case {
        const char* name;  // the attacker's fighter id
        bool playerSteppedBack;
        bool hurts;
    };
    // The soldier is on team 0 in all three cases. The first two differ in the name alone, so it
    // is the id taken from the name that decides whether the blow counts.
    const Case cases[] = {
        {"5", false, true},
        {"2", false, false},  // a team-mate's blow never hurts the player in a team battle
        {"5", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.playerSteppedBack ? ", stepped back" : ""));
        // An earlier case may have hurt the player or moved it, so both are put back.
        player->hitPoints = 100.0f;
        Move(*playerObject, {0.0f, 1.0f, 0.0f});
        Soldier soldier = MakeSoldier({.position = {0.0f, 0.0f, 1.5f}, .name = c.name});
        soldier.brain->canMelee = true;
        soldier.brain->meleeDamage = 30.0f;
        runtime.Tick();
        soldier.brain->SetMyTarget(&playerObject->transform(), &playerObject->transform());
        // Starts the blow, which lands a little later. That gap is what the step back below makes
        // use of.
        soldier.brain->RunCycle();
        ASSERT_TRUE(soldier.brain->isMeleeing);
        // Widens the gap from 1.5 m to 4.5 m after the swing began but before it lands.
        if (c.playerSteppedBack) Move(*playerObject, {0.0f, 1.0f, -3.0f});
        runtime.RunFor(0.25f);
        EXPECT_EQ(player->hitPoints < 100.0f, c.hurts) << player->hitPoints;
        engine::Object::DestroyImmediate(soldier.root);
    }
}

TEST_F(BrainTest, AMeleeBlowHurtsAnEnemyAgentInItsAttackersName)
{
    Soldier attacker = MakeSoldier({.position = {0.0f, 0.0f, 1.5f}, .name = "5"});
    Soldier victim = MakeSoldier({.position = {0.0f, 0.0f, 0.0f}, .team = 1, .name = "1"});
    // Called before the blow so that god mode cannot be what decides the result.
    victim.health->CloseGodMode();
    attacker.brain->canMelee = true;
    attacker.brain->meleeDamage = 30.0f;
    runtime.Tick();
    // The first transform is the target itself, the second the point to aim at, here the chest.
    attacker.brain->SetMyTarget(&victim.root->transform(), &victim.chest->transform());
    attacker.brain->RunCycle();
    runtime.RunFor(0.25f);
    EXPECT_FLOAT_EQ(victim.health->health, 70.0f);
}

TEST_F(BrainTest, TheDecisionCycleStopsOnceTheMatchIsOver)
{
    Soldier soldier = MakeSoldier({.position = {0.0f, 0.0f, 20.0f}});
    soldier.target->CheckForLOSAwareness(false);
    ASSERT_TRUE(soldier.brain->engaging);
    ASSERT_TRUE(RunUntil(2.0f, [&] { return soldier.root->transform().position().z < 19.0f; }))
        << "a charging soldier closes in while the match runs";

    solo->curStatu = GameStatu::FAILD;
    auto* agent = soldier.root->GetComponent<engine::NavMeshAgent>();
    // Drops the path left from the charge. Together with the player's move below it means that a
    // path found later could only come from a new decision.
    agent->ResetPath();
    Move(*playerObject, {10.0f, 1.0f, 0.0f});
    runtime.RunFor(2.0f);
    EXPECT_FALSE(agent->hasPath()) << "no new destination once the match has ended";
}

struct DodgeCase {
    const char* what;
    float distance;
    bool wall;
    bool inCover;
    bool firing;
    bool dodges;
};

TEST_F(BrainTest, ASoldierSidestepsOnlyAVisibleTargetBeyondDodgeDistanceWhenFreeTo)
{
    // The first row is the one that dodges, and each other row changes a single condition of it.
    // The dodge distance lies somewhere between 4 and 10 m.
    const DodgeCase cases[] = {
        {"in the open at 10 m", 10.0f, false, false, false, true},
        {"too close", 4.0f, false, false, false, false},
        {"target out of sight", 10.0f, true, false, false, false},
        {"in cover", 10.0f, false, true, false, false},
        {"while its gun fires", 10.0f, false, false, true, false},
    };
    for (const DodgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Soldier soldier = MakeSoldier({.position = {0.0f, 0.0f, c.distance}});
        engine::GameObject* wall = nullptr;
        if (c.wall) wall = &MakeWall({0.0f, 1.0f, c.distance * 0.5f}, {4.0f, 4.0f, 0.4f})->gameObject();
        runtime.Tick();
        soldier.brain->SetMyTarget(&playerObject->transform(), &playerObject->transform());
        // Forced after the tick, with no frame in between, so that the check reads exactly these
        // values.
        soldier.brain->inCover = c.inCover;
        soldier.gun->isFiring = c.firing;
        soldier.brain->CheckToSeeIfWeShouldDodge();
        EXPECT_EQ(soldier.brain->isDodging, c.dodges);
        if (c.dodges) {
            const glm::vec3 start = soldier.root->transform().position();
            // Slightly longer than the half second a dodge takes, so the soldier has both moved
            // and finished.
            runtime.RunFor(0.6f);
            EXPECT_FALSE(soldier.brain->isDodging) << "a dodge lasts half a second";
            EXPECT_GT(glm::distance(glm::vec3(soldier.root->transform().position()), start), 0.5f);
        }
        soldier.gun->isFiring = false;
        engine::Object::DestroyImmediate(soldier.root);
        if (wall) engine::Object::DestroyImmediate(wall);
        engine::Physics::SyncTransforms();
    }
}

TEST_F(BrainTest, ADodgeStopsShortOfAWall)
{
    // The near face is at x = 1.9 and the dodge ends at 1.4, half a metre before it. The other way
    // is open, so the full 3 m are used.
    MakeWall({2.0f, 1.0f, 0.0f}, {0.2f, 3.0f, 3.0f});
    const glm::vec3 end = Dodge::DodgeDestination({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 3.0f, 1.0f, 1);
    EXPECT_NEAR(end.x, 1.4f, 0.01f);
    const glm::vec3 open = Dodge::DodgeDestination({0.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 3.0f, 1.0f, 1);
    EXPECT_NEAR(open.x, -3.0f, 0.01f);
}

TEST_F(BrainTest, AStaggerNeedsRoomBehindTheSoldier)
{
    // Stands at x = 0, clear of the wall below, which covers x from 4 to 6.
    Soldier open = MakeSoldier({.position = {0.0f, 0.0f, 10.0f}});
    Soldier cornered = MakeSoldier({.position = {5.0f, 0.0f, 10.0f}});
    // The cornered one faces the origin (-z); its back is to a wall.
    MakeWall({5.0f, 1.0f, 11.0f}, {2.0f, 3.0f, 0.2f});
    runtime.Tick();
    open.brain->StaggerAgent();
    cornered.brain->StaggerAgent();
    EXPECT_TRUE(open.brain->isStaggered);
    // The cornered soldier is checked a frame after the call, the open one right away.
    runtime.Tick();
    EXPECT_FALSE(cornered.brain->isStaggered) << "no room: the hit is simply taken";
    // The two runs bracket the stagger: it still holds after 1.4 s and is over 0.2 s later.
    runtime.RunFor(1.4f);
    EXPECT_TRUE(open.brain->isStaggered);
    runtime.RunFor(0.2f);
    EXPECT_FALSE(open.brain->isStaggered);
}

TEST_F(BrainTest, RunningFromAGrenadeAlwaysEndsAsFarAsTheWarningSays)
{
    // Agent and grenade share one spot here, so there is no direction leading away and one has to
    // be made up. The 200 calls check that the distance holds whatever direction comes out.
    const glm::vec3 grenade(1.0f, 0.0f, 1.0f);
    for (int draw = 0; draw < 200; ++draw) {
        const glm::vec3 point = RunAwayFromGrenade::FleePoint(grenade, grenade, 10.0f);
        EXPECT_NEAR(glm::distance(point, grenade), 10.0f, 1e-3f);
    }
    // The grenade is 4 m up and the agent at the origin; the point must take its height from the
    // agent, or it could not be walked to.
    const glm::vec3 inTheAir = RunAwayFromGrenade::FleePoint({1.0f, 4.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, 10.0f);
    EXPECT_FLOAT_EQ(inTheAir.y, 0.0f) << "on the agent's floor";

    Soldier soldier = MakeSoldier({.position = {0.0f, 0.0f, 10.0f}});
    engine::GameObject* live = engine::GameObject::Create("Grenade");
    // One metre behind the soldier, which has to get from there to more than 5 m away.
    live->transform().SetPosition({0.0f, 0.0f, 11.0f});
    runtime.Tick();
    soldier.brain->WarnOfGrenade(&live->transform(), 10.0f);
    ASSERT_NE(soldier.brain->TacticalBehaviour(), nullptr);
    EXPECT_EQ(soldier.brain->TacticalBehaviour()->kind(), AIBehaviour::RunFromGrenade);
    ASSERT_TRUE(RunUntil(5.0f, [&] {
        return glm::distance(glm::vec3(soldier.root->transform().position()), glm::vec3(0.0f, 0.0f, 11.0f)) > 5.0f;
    })) << "out of the blast";
    // The warning handed over this object's transform, and its disappearance is what ends the
    // flight.
    engine::Object::Destroy(live);
    runtime.RunFor(0.5f);
    EXPECT_EQ(soldier.brain->TacticalBehaviour(), nullptr) << "the flight ends once the grenade has gone";
}

TEST_F(BrainTest, CoverIsTheNearestFreeHiddenNodeAtFightingDistance)
{
    // From here the exposed node is 1 m away and the one of the other group 1.4 m, against 4.5 m
    // for nearest and 7.2 m for farther. Either of the first two would win if its rule were
    // dropped.
    Soldier soldier = MakeSoldier({.position = {0.0f, 0.0f, 20.0f}, .type = BaseScript::AIType::Tactical});
    auto* finder = soldier.root->AddComponent<CoverFinderScript>();
    // Measured from the player: nearest is about 16 m off and farther about 15 m, while the node
    // at z = 5 is not quite 6 m away and drops out.
    finder->minCoverDistFromEnemy = 10.0f;
    finder->maxCoverDistFromEnemy = 30.0f;
    finder->minDistBetweenLastCover = 5.0f;
    // Walls between each node and the player at the origin, except the exposed one.
    CoverNodeScript* nearest = MakeNode({2.0f, 0.0f, 16.0f});
    MakeWall({2.0f, 1.0f, 15.0f}, {2.0f, 3.0f, 0.3f});
    CoverNodeScript* farther = MakeNode({-4.0f, 0.0f, 14.0f});
    MakeWall({-4.0f, 1.0f, 13.0f}, {2.0f, 3.0f, 0.3f});
    MakeNode({0.0f, 0.0f, 19.0f});  // exposed to the player
    MakeNode({3.0f, 0.0f, 5.0f});   // hidden, but too near the player
    MakeWall({3.0f, 1.0f, 4.0f}, {2.0f, 3.0f, 0.3f});
    MakeNode({1.0f, 0.0f, 19.0f}, 1);  // hidden, of another group
    MakeWall({1.0f, 1.0f, 18.0f}, {1.0f, 3.0f, 0.3f});
    // Runs after the last node is made, since the finder picks from what the registry gathered.
    registry->GatherCoverNodes();
    runtime.Tick();
    const glm::vec3 enemy = playerObject->transform().position();

    EXPECT_EQ(finder->FindCover(*soldier.brain, enemy, enemy, std::nullopt), nearest);
    // The last cover is 1 m from nearest, under the 5 m limit, and 6.7 m from farther.
    EXPECT_EQ(finder->FindCover(*soldier.brain, enemy, enemy, glm::vec3(2.0f, 0.0f, 17.0f)), farther)
        << "not again right next to the last cover";
    Soldier rival = MakeSoldier({.position = {5.0f, 0.0f, 20.0f}});
    nearest->occupant = rival.brain;
    EXPECT_EQ(finder->FindCover(*soldier.brain, enemy, enemy, std::nullopt), farther) << "taken by another";
    // Freed again so that the null below comes from the group alone: no node here is in group 2.
    nearest->occupant = nullptr;
    finder->coverNodeGroup = 2;
    EXPECT_EQ(finder->FindCover(*soldier.brain, enemy, enemy, std::nullopt), nullptr);
}

TEST_F(BrainTest, ATacticalSoldierWalksIntoCoverAndStaysAWhile)
{
    Soldier soldier = MakeSoldier({.position = {0.0f, 0.0f, 20.0f}, .type = BaseScript::AIType::Tactical});
    // Equal bounds take the chance out of the stay, so the 3 s allowed below are enough for it to
    // end.
    soldier.brain->minTimeInCover = 2.0f;
    soldier.brain->maxTimeInCover = 2.0f;
    soldier.root->AddComponent<CoverFinderScript>();
    CoverNodeScript* node = MakeNode({3.0f, 0.0f, 16.0f});
    MakeWall({3.0f, 1.0f, 15.0f}, {2.0f, 3.0f, 0.3f});
    registry->GatherCoverNodes();
    runtime.Tick();
    soldier.target->CheckForLOSAwareness(false);
    ASSERT_TRUE(soldier.brain->engaging);
    ASSERT_TRUE(RunUntil(6.0f, [&] { return soldier.brain->inCover; }));
    // The claim is held on both sides, by the brain and by the node, and the two have to agree.
    EXPECT_EQ(soldier.brain->currentCoverNodeScript.get(), node);
    EXPECT_EQ(node->occupant.get(), soldier.brain);
    EXPECT_TRUE(RunUntil(3.0f, [&] { return !soldier.brain->inCover; })) << "time up, it moves on";
    // The wait stops in the frame that clears inCover, so the node must be given up by then. A
    // node still occupied would stay closed to other soldiers.
    EXPECT_EQ(node->occupant.get(), nullptr);
}

} // namespace
} // namespace game::testing
