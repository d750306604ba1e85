/*
 * Checks when a zombie attacks, what its shot hits and how a burst runs. The facing test leaves
 * the brain on and waits for it to attack by itself. The others switch the brain off, fill in the
 * target by hand and call Fire directly, so that movement and decisions can't disturb the ray.
 * Results are read from the hit points of the player, props and other zombies, and tests with
 * several cases destroy their objects before the next one starts.
 */
#include "ZombieScene.h"

#include "game/effects/BreakableObject.h"

namespace game::testing {
namespace {

class ZombieAttackTest : public ZombieScene {
protected:
    // A zombie whose brain is switched off, aiming its attack at the player by hand.
    NPCAttack* Shooter(const glm::vec3& position)
    {
        AI* brain = MakeZombie({.position = position, .withAgent = false});
        brain->SetEnabled(false);
        brain->target = &playerObject->transform();
        brain->targetEyeHeight = 0.5f;
        // With the brain off nothing refreshes the last seen position, so it is set here. Its 0.5
        // offset matches targetEyeHeight above.
        brain->lastVisibleTargetPosition = glm::vec3(playerObject->transform().position()) + glm::vec3(0.0f, 0.5f, 0.0f);
        auto* attack = brain->GetComponent<NPCAttack>();
        // Far beyond the 3 metres used in these tests, so range can't be the reason for a miss.
        attack->range = 100.0f;
        return attack;
    }

    // One shot, then the attack's rate clock runs out.
    void FireOnce(NPCAttack& attack)
    {
        attack.Fire();
        runtime.RunFor(0.2f);
    }
};

TEST_F(ZombieAttackTest, AZombieAttacksOnlyWhileFacingItsTargetWithinThreeDegrees)
{
    struct Case {
        float offDegrees;
        bool attacks;
    };
    // The 8 and 2 degree cases lie on either side of the three degree limit. A yaw of 180 looks
    // from z = 1.2 straight back at the player, and the offset is added to that.
    for (const Case c : {Case{90.0f, false}, Case{8.0f, false}, Case{2.0f, true}}) {
        SCOPED_TRACE(c.offDegrees);
        player->hitPoints = 100.0f;
        // Within reach and held turned away: it may turn a third of the way within a frame.
        AI* zombie = MakeZombie({.position = glm::vec3(0.0f, 0.0f, 1.2f), .yaw = 180.0f + c.offDegrees});
        const engine::Quaternion held = zombie->transform().rotation();
        bool attacked = false;
        for (int frame = 0; frame < 240 && !attacked; ++frame) {
            // Undoes the turning of the last tick. Otherwise the zombie would come round to the
            // player within a few frames and attack in every case.
            zombie->transform().SetRotation(held);
            runtime.Tick();
            // attackFinished turning false is the sign that an attack has begun, whether or not it
            // has hurt anyone yet.
            attacked = !zombie->attackFinished;
        }
        EXPECT_EQ(attacked, c.attacks);
        if (c.attacks) {
            // Leaves time for the attack to land before the damage is read.
            runtime.RunFor(0.5f);
            const float taken = 100.0f - player->hitPoints;
            EXPECT_GE(taken, 10.0f);
            EXPECT_LE(taken, 20.0f) << "a hit takes between the damage and twice the damage";
        }
        engine::Object::Destroy(&zombie->gameObject());
        runtime.Tick();
    }
}

TEST_F(ZombieAttackTest, TheShotStopsAtTheNearestThingAlongItsRay)
{
    struct Case {
        const char* what;
        float wallAt; // along z between the zombie at 3 m and the player at 0; 0 for none
        int zombieInTheWay; // its faction; 0 for none
        bool playerHit;
    };
    const Case cases[] = {
        {"an open line", 0.0f, 0, true},
        {"a wall in between", 1.5f, 0, false},
        {"a wall behind the player", -1.5f, 0, true},
        {"a hostile zombie in between", 0.0f, 3, false},
        {"a zombie of its own faction in between", 0.0f, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->hitPoints = 100.0f;
        NPCAttack* attack = Shooter(glm::vec3(0.0f, 0.0f, 3.0f));
        BreakableObject* wall = nullptr;
        if (c.wallAt != 0.0f) {
            // The wall is made breakable so that a shot stopping in it can be seen as a loss from
            // its 150 hit points.
            wall = MakeWall(glm::vec3(0.0f, 1.5f, c.wallAt), glm::vec3(4.0f, 3.0f, 0.3f))->gameObject().AddComponent<BreakableObject>();
        }
        AI* bystander = c.zombieInTheWay != 0 ? MakeZombie({.position = glm::vec3(0.0f, 0.0f, 1.5f),
                                                            .faction = c.zombieInTheWay,
                                                            .withAgent = false})
                                              : nullptr;
        // Switched off so that the bystander neither walks out of the line nor attacks the player
        // itself.
        if (bystander) bystander->SetEnabled(false);
        // The wall and the bystander were placed since the last tick, so the physics has to learn
        // of them before the ray is cast.
        engine::Physics::SyncTransforms();

        FireOnce(*attack);
        EXPECT_EQ(player->hitPoints < 100.0f, c.playerHit);
        if (wall) {
            // A positive wallAt lies between zombie and player. At 1.5 the wall must lose hit
            // points; at -1.5, behind the player, it must stay whole.
            EXPECT_EQ(wall->hitPoints < 150.0f, c.wallAt > 0.0f) << "a prop in the way takes the hit";
        }
        if (bystander) {
            // A zombie of faction 2 keeps its 100 hit points, although the shot still ends at it
            // and the player goes unhurt.
            EXPECT_EQ(bystander->CharacterDamageComponent->hitPoints < 100.0f, c.zombieInTheWay != 2)
                << "only a hostile zombie in the way is hurt";
            EXPECT_FALSE(bystander->damaged && c.zombieInTheWay == 2) << "a friend is not provoked";
        }

        engine::Object::Destroy(&attack->gameObject());
        if (wall) engine::Object::Destroy(&wall->gameObject());
        if (bystander) engine::Object::Destroy(&bystander->gameObject());
        // The tick lets the destroyed objects go, so they can't stand in the line of the next
        // case.
        runtime.Tick();
    }
}

TEST_F(ZombieAttackTest, ShotsAtATargetWithinTwoAndAHalfMetresAreExact)
{
    // Enough to outlast the test: ten hits of at most 20 take 200.
    player->hitPoints = 1000.0f;
    NPCAttack* attack = Shooter(glm::vec3(0.0f, 0.0f, 2.0f));
    // Would scatter the shots if it applied. At 2 metres all ten must still hit, so a single miss
    // shows the close range rule broken.
    attack->inaccuracy = 5.0f;
    for (int shot = 0; shot < 10; ++shot) {
        const float before = player->hitPoints;
        FireOnce(*attack);
        EXPECT_LT(player->hitPoints, before) << "shot " << shot;
    }
}

TEST_F(ZombieAttackTest, ABurstFiresItsShotsAtTheRateAndEndsWhenTheTargetDies)
{
    player->hitPoints = 1000.0f;
    NPCAttack* attack = Shooter(glm::vec3(0.0f, 0.0f, 2.0f));
    attack->burstShots = 3;
    attack->Fire();
    runtime.RunFor(0.5f);
    EXPECT_TRUE(attack->doneShooting);
    // The count has to be back at zero, ready for the next burst to fire its full number.
    EXPECT_EQ(attack->shotsFired, 0);
    const float afterBurst = player->hitPoints;
    // Three hits of 10 to 20 each take between 30 and 60, leaving the player with 940 to 970.
    EXPECT_LE(afterBurst, 1000.0f - 30.0f) << "three hits";
    EXPECT_GE(afterBurst, 1000.0f - 60.0f);

    attack->Fire();
    // The target dies before another tick runs, with the burst still open. The attack must
    // nevertheless finish and reset its count, or it would stay stuck in the burst.
    player->hitPoints = 0.0f;
    runtime.RunFor(0.5f);
    EXPECT_TRUE(attack->doneShooting) << "the burst ends with its target";
    EXPECT_EQ(attack->shotsFired, 0);
}

} // namespace
} // namespace game::testing
