/*
 * Spawns zombies from the game's own templates into the shared zombie scene and checks that they
 * work there as they are, without fields set by the test. One test measures how long each kind
 * takes to land a hit on the player, the other looks at the walker's wiring, its sound volume and
 * its running state. Component types are registered after the scene is built and before a template
 * is loaded.
 */
#include "ZombieScene.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/Instantiate.h"
#include "game/GameComponents.h"
#include "game/archive/ArchiveData.h"
#include "game/events/EventDispatcher.h"
#include "game/events/EventManager.h"
#include "game/events/EventStringEnum.h"

namespace game::testing {
namespace {

class ZombieTemplatesTest : public ZombieScene {
protected:
    void SetUp() override
    {
        ZombieScene::SetUp();
        RegisterGameComponents();
    }

    // Returns null with a recorded failure when the template does not load, so callers have to
    // check the result. EXPECT is used because ASSERT can leave a void function only.
    AI* Spawn(const std::string& path, const glm::vec3& position)
    {
        const engine::Prefab prefab = engine::Resources::LoadPrefab(path);
        EXPECT_TRUE(prefab) << path;
        if (!prefab) return nullptr;
        engine::GameObject* zombie = engine::Instantiate(prefab, position, engine::Quaternion::identity);
        return zombie->GetComponent<AI>();
    }

    // Seconds from the zombie's creation to its first hit on the player, or -1.
    float TimeToFirstHit(const std::string& path, const glm::vec3& position)
    {
        // Full health is restored for each kind, since the previous zombie's hit would otherwise
        // count as this one's at once.
        player->hitPoints = 100.0f;
        AI* zombie = Spawn(path, position);
        if (!zombie) return -1.0f;
        const float start = engine::Time::time();
        const bool hit = RunUntil(20.0f, [&] { return player->hitPoints < 100.0f; });
        const float taken = engine::Time::time() - start;
        // The zombie is removed before the time is returned, so that the next kind is measured
        // alone.
        engine::Object::Destroy(&zombie->gameObject());
        runtime.Tick();
        return hit ? taken : -1.0f;
    }
};

TEST_F(ZombieTemplatesTest, EveryZombieKindComesForThePlayerAndHitsIt)
{
    const glm::vec3 spawn(0.0f, 0.0f, 18.0f);
    const float walkerTime = TimeToFirstHit("Templates/Enemies/Zombie", spawn);
    const float runnerTime = TimeToFirstHit("Templates/Enemies/ZombieRunner", spawn);
    const float spitterTime = TimeToFirstHit("Templates/Enemies/ZombieSpitter", spawn);
    // These checks matter to the comparison below: a runner that never hit would give -1 and pass
    // as faster than the walker.
    EXPECT_GT(walkerTime, 0.0f);
    EXPECT_GT(runnerTime, 0.0f);
    EXPECT_GT(spitterTime, 0.0f);
    EXPECT_LT(runnerTime, walkerTime) << "the runner gets there first";
    EXPECT_GT(walkerTime, 4.0f) << "a walker gives the player time to shoot";
}

TEST_F(ZombieTemplatesTest, TheWalkerCarriesItsBrainAttackAndAgentAndFollowsTheSoundSwitch)
{
    AI* zombie = Spawn("Templates/Enemies/Zombie", glm::vec3(0.0f, 0.0f, 10.0f));
    ASSERT_NE(zombie, nullptr);
    EXPECT_NE(zombie->NPCAttackComponent, nullptr);
    EXPECT_NE(zombie->agent, nullptr);
    EXPECT_NE(zombie->animator, nullptr);
    EXPECT_EQ(zombie->CharacterDamageComponent->AIComponent.get(), zombie);
    EXPECT_EQ(NPCRegistry::Find()->Npcs.size(), 1u);
    ASSERT_NE(zombie->vocalFx, nullptr);
    ASSERT_NE(zombie->footstepsFx, nullptr);
    EXPECT_NE(zombie->vocalFx.get(), zombie->footstepsFx.get());
    EXPECT_FLOAT_EQ(zombie->vocalFx->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(zombie->vocalFx->volume, 0.7f);

    // The switch is stored first and the event raised after it, so that listeners find the new
    // value. Turning it on again brings back the 0.7 and also leaves the shared archive with sound
    // on for later tests.
    ArchiveData::GetInstance().SetSoundIsOn(0);
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnVolumeChanged);
    EXPECT_FLOAT_EQ(zombie->vocalFx->volume, 0.0f);
    EXPECT_FLOAT_EQ(zombie->footstepsFx->volume, 0.0f);
    ArchiveData::GetInstance().SetSoundIsOn(1);
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnVolumeChanged);
    EXPECT_FLOAT_EQ(zombie->footstepsFx->volume, 0.7f);

    // The player stands in plain sight 10 m away, so three seconds are enough for the zombie to
    // notice it and start running.
    runtime.RunFor(3.0f);
    EXPECT_TRUE(Chasing(*zombie));
    EXPECT_EQ(zombie->animator->GetInteger("AnimState"), AI::kRunState);
}

} // namespace
} // namespace game::testing
