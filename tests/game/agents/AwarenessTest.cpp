/*
 * Checks how soldiers come to notice, choose, forget and hear their enemies. Most tests call the
 * sight check or the target choice directly rather than wait for the frame loop, then read the
 * outcome from the brain, the gun and the target lists. Being engaged and having a target are
 * tested apart, since a soldier may head for an enemy it has not noticed. Sight depends on the
 * physics world, so after a wall is destroyed the transforms are synced before sight is checked
 * again.
 */
#include "AgentScene.h"

#include "game/agents/CustomAIBehaviour.h"

#include <cmath>

namespace game::testing {
namespace {

class AwarenessTest : public AgentScene {};

struct SightCase {
    const char* what;
    float bearing;  // degrees off the soldier's facing, seen from the soldier
    float distance;
    bool allAround;
    bool wall;
    bool noticed;
};

TEST_F(AwarenessTest, ASoldierNoticesOnlyWhatItsViewConeRangeAndSightAllow)
{
    // The rows at 60 and 70 degrees bracket the edge of the cone, and the two at 180 differ only
    // in the all-around flag.
    const SightCase cases[] = {
        {"straight ahead", 0.0f, 10.0f, false, false, true},
        {"inside half the cone", 60.0f, 10.0f, false, false, true},
        {"outside half the cone", 70.0f, 10.0f, false, false, false},
        {"behind", 180.0f, 10.0f, false, false, false},
        {"behind, looking all around", 180.0f, 10.0f, true, false, true},
        {"beyond the notice distance", 0.0f, 30.0f, false, false, false},
        {"behind a wall", 0.0f, 10.0f, false, true, false},
    };
    for (const SightCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The soldier faces +z from the origin's side; the player stands at the bearing.
        const float radians = c.bearing * 3.14159265f / 180.0f;
        // With this start, bearing 0 at 10 m puts the player at z = -10 and bearing 180 puts it at
        // z = -30.
        const glm::vec3 soldierPos(0.0f, 0.0f, -20.0f);
        Soldier soldier = MakeSoldier({.position = soldierPos, .yaw = 0.0f});
        // The limit is held as a squared distance: 30 m gives 900, above 625, while 10 m gives
        // 100.
        soldier.target->maxDistToNoticeTarget = 25.0f * 25.0f;
        Move(*playerObject, soldierPos + glm::vec3(std::sin(radians), 0.0f, std::cos(radians)) * c.distance +
                                glm::vec3(0.0f, 1.0f, 0.0f));
        engine::GameObject* wall = nullptr;
        // Stands at z = -15, halfway along the line from the soldier to a player 10 m ahead.
        if (c.wall) wall = &MakeWall(soldierPos + glm::vec3(0.0f, 1.0f, 5.0f), glm::vec3(4.0f, 4.0f, 0.5f))->gameObject();
        soldier.target->CheckForLOSAwareness(c.allAround);
        EXPECT_EQ(soldier.brain->engaging, c.noticed);
        EXPECT_EQ(Targets(soldier), c.noticed);
        // Removed at once rather than at the end of a frame, so that the next case starts without
        // this soldier and wall; the sync then brings physics up to date.
        engine::Object::DestroyImmediate(soldier.root);
        if (wall) engine::Object::DestroyImmediate(wall);
        engine::Physics::SyncTransforms();
    }
}

TEST_F(AwarenessTest, TheNearestTargetInSightWinsAndPriorityScalesDistance)
{
    Soldier soldier = MakeSoldier({.position = {0.0f, 0.0f, -10.0f}, .yaw = 0.0f});
    // A second enemy of the soldier, nearer but behind a wall.
    Soldier ally = MakeSoldier({.position = {0.0f, 0.0f, -5.0f}, .yaw = 180.0f, .team = 1});
    // Reaches from x = -1.5 to 1.5. It hides the ally straight ahead, but the line to the player
    // at (6, 0) crosses z = -7 at x = 1.8 and passes its edge.
    MakeWall({0.0f, 1.0f, -7.0f}, {3.0f, 4.0f, 0.4f});
    Move(*playerObject, {6.0f, 1.0f, 0.0f});
    // The ally was made after the soldier and still has to be on its list, next to the player.
    ASSERT_EQ(soldier.target->enemyTargets.size(), 2u);
    for (const Target& enemy : soldier.target->enemyTargets) soldier.target->NoticeATarget(enemy);
    EXPECT_TRUE(Targets(soldier)) << "a target in sight beats a nearer one out of sight";

    // Looked up by name, which works because this test has a single wall.
    engine::Object::DestroyImmediate(engine::GameObject::Find("Wall"));
    engine::Physics::SyncTransforms();
    soldier.target->ChooseTarget();
    EXPECT_EQ(soldier.brain->targetTransform.get(), &ally.root->transform()) << "both in sight: the nearer";

    // The lower score wins. The player's falls from 137 to 13.7, below the ally's 25.
    playerTarget->targetPriority = 10.0f;
    soldier.target->ChooseTarget();
    EXPECT_TRUE(Targets(soldier)) << "distance squared over priority: 137 / 10 beats 25 / 1";
}

TEST_F(AwarenessTest, AForgottenTargetLeavesEveryListAndCanBeNoticedAgain)
{
    Soldier soldier = MakeSoldier({.position = {0.0f, 0.0f, 10.0f}});
    soldier.target->CheckForLOSAwareness(false);
    ASSERT_TRUE(soldier.brain->engaging);

    // Out of sight and far from where it was last seen.
    MakeWall({0.0f, 1.0f, 8.0f}, {6.0f, 4.0f, 0.4f});
    // 36 m from the spot where it was last seen, with the wall on the line between them.
    Move(*playerObject, {0.0f, 1.0f, -36.0f});
    soldier.target->ChooseTarget();
    EXPECT_FALSE(soldier.brain->engaging);
    // Forgetting has to clear all three containers together, or they would disagree about who is
    // known.
    EXPECT_TRUE(soldier.target->listOfCurrentlyNoticedTargets.empty());
    EXPECT_TRUE(soldier.target->lastKnownTargetPositions.empty());
    EXPECT_TRUE(soldier.target->targetIDs.empty());

    // Back in view it is noticed as if new.
    Move(*playerObject, {0.0f, 1.0f, 0.0f});
    engine::Object::DestroyImmediate(engine::GameObject::Find("Wall"));
    // Comes after both the move and the removal, so that the sight check below works on the new
    // layout.
    engine::Physics::SyncTransforms();
    soldier.target->CheckForLOSAwareness(false);
    EXPECT_TRUE(soldier.brain->engaging);
    EXPECT_EQ(soldier.target->targetIDs.size(), 1u);
}

TEST_F(AwarenessTest, ADeadPlayerStopsBeingAnyonesTarget)
{
    Soldier first = MakeSoldier({.position = {0.0f, 0.0f, 10.0f}});
    // About 17 degrees off this soldier's facing, so the player is well inside its cone too.
    Soldier second = MakeSoldier({.position = {3.0f, 0.0f, 10.0f}});
    first.target->CheckForLOSAwareness(false);
    second.target->CheckForLOSAwareness(false);
    ASSERT_TRUE(Targets(first) && Targets(second));
    ASSERT_TRUE(first.gun->aware);

    // Has to reach both soldiers within this call, as no frame runs before the checks below.
    playerTarget->RemoveThisTargetFromPLay();
    for (const Soldier* soldier : {&first, &second}) {
        EXPECT_EQ(soldier->brain->targetTransform.get(), nullptr);
        EXPECT_FALSE(soldier->gun->aware) << "its gun stops shooting at the body";
        EXPECT_FALSE(soldier->brain->engaging);
        EXPECT_TRUE(soldier->target->listOfCurrentlyNoticedTargets.empty());
    }
}

TEST_F(AwarenessTest, SoundsAreHeardWithinTheirRadiusByTheGivenTeamsAndNotTooOften)
{
    // Faces away from the player and has a wall behind it, so that sight cannot explain a reaction
    // to the sounds.
    Soldier soldier = MakeSoldier({.position = {0.0f, 0.0f, 10.0f}, .yaw = 0.0f});
    MakeWall({0.0f, 1.0f, 8.0f}, {6.0f, 4.0f, 0.4f});
    const glm::vec3 shot(0.0f, 1.0f, 4.0f);

    // The distance is the root of 36 + 1, about 6.1 m, between the radii 5 and 7 used here. A
    // sound that is turned down must not start the 15 s pause, or the accepted one below would be
    // lost.
    registry->CreateSound(shot, 5.0f, {0});
    EXPECT_EQ(soldier.brain->TacticalBehaviour(), nullptr) << "6 m away, outside the radius";
    registry->CreateSound(shot, 7.0f, {1});
    EXPECT_EQ(soldier.brain->TacticalBehaviour(), nullptr) << "not its team";

    registry->CreateSound(shot, 7.0f, {0});
    ASSERT_NE(soldier.brain->TacticalBehaviour(), nullptr);
    EXPECT_EQ(soldier.brain->TacticalBehaviour()->kind(), AIBehaviour::InvestigateSound);
    EXPECT_EQ(soldier.brain->lastHeardNoisePos, engine::Vector3(shot));
    EXPECT_FALSE(soldier.brain->engaging) << "the shooter is behind the wall";

    // Shifted by 1 m so that the stored position shows which of the two sounds was taken.
    registry->CreateSound({1.0f, 1.0f, 4.0f}, 7.0f, {0});
    EXPECT_EQ(soldier.brain->lastHeardNoisePos, engine::Vector3(shot)) << "a new sound within 15 s is ignored";
    runtime.RunFor(15.1f);
    EXPECT_TRUE(soldier.target->shouldReactToNewSound);
}

TEST_F(AwarenessTest, WithNobodyNoticedASoldierStillHeadsForAKnownEnemy)
{
    // Looks away from the player and runs no sight check, so the choice has to fall back on the
    // list of known enemies.
    Soldier soldier = MakeSoldier({.position = {0.0f, 0.0f, 10.0f}, .yaw = 0.0f});
    soldier.target->ChooseTarget();
    EXPECT_TRUE(Targets(soldier)) << "its only enemy";
    EXPECT_FALSE(soldier.brain->engaging);
}

} // namespace
} // namespace game::testing
