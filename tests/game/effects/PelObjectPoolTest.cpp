/*
 * Checks an object pool that keeps a ring of ready-made copies per registry entry and hands them
 * out in turn. The fixture fills entry 2 with three copies of a small test behaviour and leaves
 * entries 0 and 1 empty. The tests then spawn through one helper and compare the returned pointers
 * with the ring itself. Time moves only when a test ticks or runs the runtime, so timers and
 * destruction can be checked at chosen moments.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/GameComponents.h"
#include "game/effects/PelObjectPool.h"
#include "game/player/FPSRigidBodyWalker.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

// Counts its activations and runs a one-second timer from each, as pooled effects do.
class TimedUse : public engine::Behaviour {
public:
    int activations = 0;
    bool timerRan = false;

    // Clearing timerRan at each activation means that a true value can only come from a timer that
    // finished after the latest one.
    void OnEnable() override
    {
        ++activations;
        timerRan = false;
        StartRoutine("Timer", Timer());
    }

private:
    engine::Routine Timer()
    {
        co_await engine::Wait(1.0f);
        timerRan = true;
    }
};

class PelObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterGameComponents();
        engine::ComponentRegistry::Instance().Register<TimedUse>("TimedUse");
        engine::GameObject* original = engine::GameObject::Create("Spark");
        original->SetActive(false);
        original->AddComponent<TimedUse>();
        pool = engine::GameObject::Create("Pool")->AddComponent<PelObjectPool>();
        // Entries 0 and 1 get no original, which gives the tests indices that are in range but
        // have nothing to hand out.
        pool->objRegistry.resize(3);
        pool->objRegistry[2].poolObject = original;
        pool->objRegistry[2].poolSize = 3;
        // The registry is filled in after the pool component was added, so the copies are made
        // later; after this tick the ring holds three.
        runtime.Tick();
    }

    // Only x varies, so a test can recognise a hand-out by its place. The result is null when the
    // entry has no copies.
    engine::GameObject* Spawn(int index, float x = 0.0f)
    {
        return pool->SpawnPooledObj(index, glm::vec3(x, 0.0f, 0.0f), engine::Quaternion::identity);
    }

    engine::Runtime runtime;
    PelObjectPool* pool = nullptr;
};

TEST_F(PelObjectPoolTest, HandsOutTheRingInOrderAndTakesOverTheOldest)
{
    const auto& ring = pool->objRegistry[2].pooledObjs;
    ASSERT_EQ(ring.size(), 3u);
    for (const auto& copy : ring) EXPECT_FALSE(copy->activeSelf()) << "copies wait inactive under the pool";
    std::vector<engine::GameObject*> handedOut;
    // Four requests meet three copies, at x = 0, 1, 2 and 3. The fourth wraps round to ring[0] and
    // moves it from x = 0 to x = 3.
    for (int i = 0; i < 4; ++i) handedOut.push_back(Spawn(2, static_cast<float>(i)));
    EXPECT_EQ(handedOut[0], ring[0].get());
    EXPECT_EQ(handedOut[1], ring[1].get());
    EXPECT_EQ(handedOut[2], ring[2].get());
    EXPECT_EQ(handedOut[3], ring[0].get()) << "the fourth takes over the first";
    EXPECT_TRUE(handedOut[3]->activeSelf());
    EXPECT_FLOAT_EQ(handedOut[3]->transform().position().x, 3.0f);

    pool->RecyclePooledObj(2, handedOut[1]);
    EXPECT_FALSE(handedOut[1]->activeSelf());
    EXPECT_EQ(handedOut[1]->transform().parent(), &pool->transform());
}

TEST_F(PelObjectPoolTest, AnIndexWithoutCopiesGivesNothing)
{
    // -1, 3 and 18 lie outside the three entries; 0 and 1 lie inside but hold no copies.
    for (int index : {-1, 0, 1, 3, 18}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Spawn(index), nullptr);
    }
    EXPECT_FALSE(pool->objRegistry[2].pooledObjs[0]->activeSelf()) << "another entry is not handed out instead";
}

TEST_F(PelObjectPoolTest, ACopyTakenOverStartsItsNewUseAfresh)
{
    // With a single copy left, each spawn has to return the same object. The position in the ring
    // goes back to 0 so that it stays within the shortened ring.
    pool->objRegistry[2].pooledObjs.resize(1);
    pool->objRegistry[2].nextActive = 0;
    engine::GameObject* first = Spawn(2);
    auto* use = first->GetComponent<TimedUse>();
    // Read after the first spawn, so the difference counted below belongs to the takeover alone.
    const int before = use->activations;
    runtime.RunFor(0.6f);
    ASSERT_EQ(Spawn(2), first);
    EXPECT_EQ(use->activations, before + 1);
    // This is 1.2 s after the first spawn but 0.6 s after the second, so a surviving first timer
    // would have set the flag by now.
    runtime.RunFor(0.6f);
    EXPECT_FALSE(use->timerRan) << "the first use's timer was cancelled";
    // The second use is now 1.1 s old, just past its own one-second timer.
    runtime.RunFor(0.5f);
    EXPECT_TRUE(use->timerRan) << "the new use runs its own";
}

TEST_F(PelObjectPoolTest, ACopyDestroyedWhileOutIsReplaced)
{
    engine::GameObject* lost = Spawn(2);
    engine::Object::Destroy(lost);
    runtime.Tick();
    // The lost copy held slot 0. These two spawns use slots 1 and 2, so the next one comes back
    // round to the empty slot.
    Spawn(2);
    Spawn(2);
    engine::GameObject* replacement = Spawn(2);
    ASSERT_NE(replacement, nullptr);
    EXPECT_TRUE(replacement->activeSelf());
    EXPECT_NE(replacement->GetComponent<TimedUse>(), nullptr);
    EXPECT_EQ(pool->objRegistry[2].pooledObjs[0].get(), replacement);
}

// The player may join after the pool has filled: copies of entries that ignore the player still
// pass through the player's capsule.
TEST_F(PelObjectPoolTest, CopiesThatIgnoreThePlayerDoSoWhenItComesLater)
{
    engine::GameObject* ball = engine::GameObject::Create("Ball");
    ball->SetActive(false);
    ball->AddComponent<engine::SphereCollider>();
    pool->objRegistry.push_back({ball, 1, 0, true, {}});
    // The fixture's tick has already filled the pool, so this entry's one copy is added by hand,
    // before the player exists.
    pool->objRegistry.back().pooledObjs.emplace_back(engine::Instantiate(*ball, &pool->transform()));
    engine::GameObject* player = engine::GameObject::Create("Player");
    auto* capsule = player->AddComponent<engine::CapsuleCollider>();
    player->AddComponent<FPSRigidBodyWalker>();

    engine::GameObject* spawned = Spawn(3);
    ASSERT_NE(spawned, nullptr);
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(*spawned->GetComponent<engine::SphereCollider>(), *capsule));
}

} // namespace
} // namespace game::testing
