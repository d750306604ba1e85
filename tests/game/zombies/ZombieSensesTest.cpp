/*
 * Checks how a zombie notices and picks its target: by distance and stance, by faction, by sight,
 * by hearing a shot, by being hurt, and after lying down. The first two tests question the
 * registry directly with a search point and radius and run no frames, so their zombies need no
 * agent. The others let the runtime run and watch whether the "AttackTarget" routine has started
 * and how far the zombie has moved from its spawn. Where a test expects a zombie to react to an
 * event, it first checks that nothing had happened before it.
 */
#include "ZombieScene.h"

namespace game::testing {
namespace {

class ZombieSensesTest : public ZombieScene {};

// One zombie serves all cases. The distances sit on both sides of each limit: crouching is tried
// at 11 and 13 m around 12 m, prone at 8.5 and 9.5 m around 9 m. The hunting case crouches at 25
// m, far beyond the crouching limit, and must still be taken.
TEST_F(ZombieSensesTest, TheCrouchingOrProneTargetIsNoticedOnlyCloserUnlessTheZombieHunts)
{
    struct Case {
        const char* what;
        bool crouched;
        bool prone;
        float distance;
        bool huntPlayer;
        int faction;
        bool taken;
    };
    // Search distance 30: crouching players within 12 m, prone ones within 9 m.
    const Case cases[] = {
        {"standing at 25 m", false, false, 25.0f, false, 2, true},
        {"crouching at 11 m", true, false, 11.0f, false, 2, true},
        {"crouching at 13 m", true, false, 13.0f, false, 2, false},
        {"prone at 8.5 m", false, true, 8.5f, false, 2, true},
        {"prone at 9.5 m", false, true, 9.5f, false, 2, false},
        {"crouching at 25 m, hunted", true, false, 25.0f, true, 2, true},
        {"standing at 5 m, a friend of the player", false, false, 5.0f, false, 1, false},
        {"standing at 25 m, faction 3", false, false, 25.0f, false, 3, true},
    };
    // The zombie itself stays at the origin. The case's distance enters through the search point
    // passed to the registry, not through the zombie's position.
    AI* zombie = MakeZombie({.withAgent = false});
    NPCRegistry* registry = NPCRegistry::Find();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        walker->crouched = c.crouched;
        walker->prone = c.prone;
        zombie->huntPlayer = c.huntPlayer;
        zombie->factionNum = c.faction;
        // Cleared so that a target left by the previous case cannot decide this one: the player is
        // taken at 11 m, and the next case at 13 m must end with no target.
        zombie->target = nullptr;
        // Level with the player's centre, so that the distance is exactly the case's.
        const glm::vec3 at(c.distance, 1.0f, 0.0f);
        const engine::Transform* chosen = registry->FindClosestTarget(&zombie->gameObject(), zombie, at, 30.0f, c.faction);
        EXPECT_EQ(chosen == &playerObject->transform(), c.taken);
        EXPECT_EQ(Targets(*zombie), c.taken);
        if (c.taken) {
            EXPECT_FLOAT_EQ(zombie->targetEyeHeight, 0.5f) << "a quarter of the player's capsule";
        }
    }
}

// The zombies stand at 2 m (same faction), 6 m (faction 3) and 9 m (faction 1, the player's side),
// with the player first at 20 m. The nearest one is a friend and has to be passed over, so the
// rival at 6 m is the right answer.
TEST_F(ZombieSensesTest, TheClosestHostileIsChosenAndFriendsNever)
{
    MovePlayer(glm::vec3(0.0f, 1.0f, 20.0f));
    AI* seeker = MakeZombie({.position = glm::vec3(0.0f), .faction = 2, .withAgent = false});
    MakeZombie({.position = glm::vec3(2.0f, 0.0f, 0.0f), .faction = 2, .withAgent = false});
    AI* rival = MakeZombie({.position = glm::vec3(-6.0f, 0.0f, 0.0f), .faction = 3, .withAgent = false});
    AI* playerFriend = MakeZombie({.position = glm::vec3(9.0f, 0.0f, 0.0f), .faction = 1, .withAgent = false});
    NPCRegistry* registry = NPCRegistry::Find();

    registry->FindClosestTarget(&seeker->gameObject(), seeker, glm::vec3(0.0f), 30.0f, 2);
    EXPECT_EQ(seeker->target.get(), &rival->transform());
    EXPECT_EQ(seeker->TargetAIComponent.get(), rival);

    // The player is now about 4.1 m from the search point (4 m along the floor, 1 m up), nearer
    // than the rival's 6 m.
    MovePlayer(glm::vec3(0.0f, 1.0f, 4.0f));
    seeker->target = nullptr;
    registry->FindClosestTarget(&seeker->gameObject(), seeker, glm::vec3(0.0f), 30.0f, 2);
    EXPECT_TRUE(Targets(*seeker)) << "the player is closer than any hostile zombie";

    // Disabling the brain stands for the rival's death here; its object stays in the scene at 6 m.
    rival->SetEnabled(false);
    MovePlayer(glm::vec3(0.0f, 1.0f, 25.0f));
    seeker->target = nullptr;
    // A radius of 8 m leaves out the player's friend at 9 m and the player at 25 m, while the
    // zombie of the seeker's own faction at 2 m is inside and must still be refused.
    registry->FindClosestTarget(&seeker->gameObject(), seeker, glm::vec3(0.0f), 8.0f, 2);
    EXPECT_EQ(seeker->target.get(), nullptr) << "a dead rival and one beyond the distance are no targets";
    // With 30 m both the player's friend at 9 m and the player at 25 m are in reach, and the
    // closer one wins even though it is not the player.
    registry->FindClosestTarget(&seeker->gameObject(), seeker, glm::vec3(0.0f), 30.0f, 2);
    EXPECT_EQ(seeker->target.get(), &playerFriend->transform());
}

TEST_F(ZombieSensesTest, AZombieWithoutRouteLooksAndListensForThePlayer)
{
    struct Case {
        const char* what;
        float distance;
        bool wall;
        bool fires;
        bool silenced;
        bool targets;
    };
    const Case cases[] = {
        {"in plain sight at 10 m", 10.0f, false, false, false, true},
        {"behind a wall at 10 m, quiet", 10.0f, true, false, false, false},
        {"behind a wall at 20 m, a shot", 20.0f, true, true, false, true},
        {"behind a wall at 20 m, a silenced shot", 20.0f, true, true, true, false},
        {"behind a wall at 35 m, a shot", 35.0f, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The zombie faces away: hearing and sight have no field of view.
        AI* zombie = MakeZombie({.position = glm::vec3(0.0f, 0.0f, c.distance)});
        // The wall is 12 m wide and stands on the floor between the player at the origin and the
        // zombie, higher than the zombie's 1.5 m eyes, so it cuts the line of sight in the cases
        // that use it.
        engine::BoxCollider* wall = c.wall ? MakeWall(glm::vec3(0.0f, 2.0f, 5.0f), glm::vec3(12.0f, 4.0f, 0.5f)) : nullptr;
        runtime.RunFor(1.5f);
        // Before the shot only a zombie that sees the player may be chasing. In the case of the
        // shot at 20 m this is false here and becomes true after the next 0.7 s.
        EXPECT_EQ(Chasing(*zombie), c.targets && !c.fires);
        if (c.fires) PlayerFires(c.silenced);
        runtime.RunFor(0.7f);
        EXPECT_EQ(Chasing(*zombie), c.targets);
        EXPECT_EQ(zombie->heardPlayer, c.targets && c.fires);

        // The next case needs a clean start: no earlier zombie or wall, and a shot time back
        // before the start of the clock so that the old shot is not heard again. The frame lets
        // the removals take effect.
        engine::Object::Destroy(&zombie->gameObject());
        if (wall) engine::Object::Destroy(&wall->gameObject());
        weapon->shootStartTime = -1.0f;
        runtime.Tick();
    }
}

TEST_F(ZombieSensesTest, AZombieShotFromOutOfSightGoesAfterTheShooter)
{
    const glm::vec3 spawn(0.0f, 0.0f, 15.0f);
    AI* zombie = MakeZombie({.position = spawn});
    MakeWall(glm::vec3(0.0f, 2.0f, 5.0f), glm::vec3(12.0f, 4.0f, 0.5f));
    runtime.RunFor(1.5f);
    // If the zombie were already chasing, the hit below would prove nothing.
    ASSERT_FALSE(Chasing(*zombie));

    // The hit names the player as its source, by position and transform. With the wall in the way
    // and the weapon silent, that is what can lead the zombie to the player.
    zombie->CharacterDamageComponent->ApplyDamage(10.0f, glm::vec3(0.0f), playerObject->transform().position(),
                                                  &playerObject->transform(), true, false, nullptr, 0.0f);
    runtime.RunFor(0.5f);
    EXPECT_TRUE(Chasing(*zombie));
    runtime.RunFor(2.0f);
    EXPECT_LT(FlatDistance(zombie->transform().position(), playerObject->transform().position()), 13.0f)
        << "on its way";
}

TEST_F(ZombieSensesTest, ALyingZombieStaysDownUntilThePlayerComesWithinFifteenMetres)
{
    const glm::vec3 spawn(0.0f, 0.0f, 20.0f);
    AI* zombie = MakeZombie({.position = spawn, .lieSpawn = true});
    runtime.RunFor(6.0f);
    EXPECT_FALSE(Targets(*zombie)) << "in plain sight at 19 m, still lying";
    EXPECT_LT(FlatDistance(zombie->transform().position(), spawn), 0.05f);

    // This puts the player 14 m from the zombie, just inside the fifteen metres.
    MovePlayer(glm::vec3(0.0f, 1.0f, 6.0f));
    runtime.RunFor(1.5f);
    EXPECT_LT(FlatDistance(zombie->transform().position(), spawn), 0.05f) << "getting up takes two seconds";
    EXPECT_TRUE(RunUntil(4.0f, [&] { return Chasing(*zombie); }));
    runtime.RunFor(1.0f);
    EXPECT_GT(FlatDistance(zombie->transform().position(), spawn), 1.0f) << "up and chasing";
}

// The match is failed before the zombie is made. At 8 m with no wall the player would otherwise be
// noticed: a zombie in plain sight at 10 m gives chase within 1.5 s.
TEST_F(ZombieSensesTest, AZombieOnAFailedMatchNeverStarts)
{
    solo->curStatu = GameStatu::FAILD;
    const glm::vec3 spawn(0.0f, 0.0f, 8.0f);
    AI* zombie = MakeZombie({.position = spawn});
    runtime.RunFor(5.0f);
    EXPECT_FALSE(Chasing(*zombie));
    EXPECT_LT(FlatDistance(zombie->transform().position(), spawn), 0.05f);
}

} // namespace
} // namespace game::testing
