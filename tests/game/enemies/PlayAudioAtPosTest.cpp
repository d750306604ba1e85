/*
 * Plays clips through pooled audio sources and checks what each source was given, when it returns
 * to the pool and when nothing is played. The fixture adds a small pool to the enemy scene, and
 * PlayClipAt draws its sources from there. The last test goes the long way round: a killing hit
 * raises the streak on the HUD, which decides the clip and volume that then show up in the pool.
 */
#include "EnemyScene.h"

#include "engine/audio/AudioSource.h"
#include "game/GameComponents.h"
#include "game/archive/ArchiveData.h"
#include "game/effects/PelObjectPool.h"
#include "game/enemies/PlayAudioAtPos.h"

namespace game::testing {
namespace {

class PlayAudioAtPosTest : public EnemyScene {
protected:
    void SetUp() override
    {
        EnemyScene::SetUp();
        // The pool copies its entries, which needs the components' descriptions.
        RegisterGameComponents();
        engine::GameObject* sound = engine::GameObject::Create("Sound");
        sound->AddComponent<engine::AudioSource>();
        sound->AddComponent<PlayAudioAtPos>();
        // The template stays inactive, so an active object in the pool is one that has been handed
        // out.
        sound->SetActive(false);
        pool = engine::GameObject::Create("Pool")->AddComponent<PelObjectPool>();
        MultiDimensionalPool entry;
        entry.poolObject = sound;
        entry.poolSize = 2;
        pool->objRegistry.push_back(entry);
        // Run a frame so that the pool can fill before a test asks it for a source.
        runtime.Tick();
    }

    PelObjectPool* pool = nullptr;
};

TEST_F(PlayAudioAtPosTest, APooledSourcePlaysTheClipThereAndGoesBackWhenItEnds)
{
    const auto clip = HeadShotClip();
    ASSERT_NE(clip, nullptr);
    engine::AudioSource* source =
        PlayAudioAtPos::PlayClipAt(clip, glm::vec3(1.0f, 2.0f, 3.0f), 0.7f, 0.0f, 1.0f, 1.0f, 500.0f);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip, clip);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume, 0.7f);
    EXPECT_FLOAT_EQ(source->spatialBlend, 0.0f);
    EXPECT_FLOAT_EQ(source->maxDistance, 500.0f);
    EXPECT_FLOAT_EQ(source->transform().position().z, 3.0f);
    // Run just past the clip's end at normal pitch; being inactive again is the sign that the
    // source went back.
    runtime.RunFor(clip->length() + 0.1f);
    EXPECT_FALSE(source->gameObject().activeSelf());
}

TEST_F(PlayAudioAtPosTest, SoundOffPlaysSilentlyAndNoClipOrNoPoolPlaysNothing)
{
    ArchiveData::GetInstance().SetSoundIsOn(0);
    engine::AudioSource* source =
        PlayAudioAtPos::PlayClipAt(HeadShotClip(), glm::vec3(0.0f), 1.0f, 1.0f, 1.0f, 1.0f, 500.0f);
    ASSERT_NE(source, nullptr);
    // Switching sound off still hands out a source, but the requested volume of 1 becomes 0.
    EXPECT_FLOAT_EQ(source->volume, 0.0f);
    // ArchiveData is a single shared instance, so the setting is put back for whatever runs next.
    ArchiveData::GetInstance().SetSoundIsOn(1);

    EXPECT_EQ(PlayAudioAtPos::PlayClipAt(nullptr, glm::vec3(0.0f), 1.0f, 1.0f, 1.0f, 1.0f, 500.0f), nullptr);
    // Destroyed at once rather than at a tick, so the very next call already finds no pool.
    engine::Object::DestroyImmediate(&pool->gameObject());
    EXPECT_EQ(PlayAudioAtPos::PlayClipAt(HeadShotClip(), glm::vec3(0.0f), 1.0f, 1.0f, 1.0f, 1.0f, 500.0f), nullptr);
}

TEST_F(PlayAudioAtPosTest, AKillShotStreakPicksItsClip)
{
    struct Case {
        int streak;
        const char* clip;
        float volume;
    };
    const Case cases[] = {{1, "first", 0.7f}, {2, "double", 1.0f}, {3, "triple", 1.0f}, {4, "kill", 0.7f}};
    const auto clip = HeadShotClip();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.streak);
        Soldier soldier = MakeSoldier();
        // Distinct clips by identity: copies of one sound under four names.
        auto first = std::make_shared<engine::AudioClip>(*clip);
        auto dbl = std::make_shared<engine::AudioClip>(*clip);
        auto triple = std::make_shared<engine::AudioClip>(*clip);
        auto kill = std::make_shared<engine::AudioClip>(*clip);
        soldier.health->firstBlood = first;
        soldier.health->doubleKill = dbl;
        soldier.health->tribleKill = triple;
        soldier.health->killShot = kill;
        // The headshot sound is the original clip, so it can't be mistaken for one of the four
        // copies.
        soldier.health->headShot = clip;
        // Start one short, so that the single kill below completes the streak: 2 before the kill
        // gives the triple.
        hud->_killContinueNum = c.streak - 1;
        soldier.chest->Damage(500.0f, 0, KillType::ShotGun);
        EXPECT_EQ(hud->playerLifeKill, c.streak);
        // As a std::string the name is compared by its text, not by its address.
        const std::string want = c.clip;
        const auto expected = want == "first" ? first : want == "double" ? dbl : want == "triple" ? triple : kill;
        bool found = false;
        // No frame runs between the cases, so sounds from earlier ones may still be active. The
        // whole pool is searched for this case's own clip, compared by pointer.
        for (const auto& pooled : pool->objRegistry[0].pooledObjs) {
            auto* source = pooled->GetComponent<engine::AudioSource>();
            if (pooled->activeSelf() && source->clip == expected) {
                found = true;
                EXPECT_FLOAT_EQ(source->volume, c.volume);
            }
        }
        EXPECT_TRUE(found);
    }
}

} // namespace
} // namespace game::testing
