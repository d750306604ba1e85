/*
 * Loads effect, prop and tips templates from the content directory and checks that they
 * instantiate, some of them down to the components and references they must carry. Make turns a
 * path into a live object and records a failure if the prefab does not load. The pool test also
 * runs a frame, then looks at the first copy in several slots that are addressed by fixed index.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/effects/ExplosiveObject.h"
#include "game/effects/FadeOutDecals.h"
#include "game/effects/M79BulletObject.h"
#include "game/effects/MineExplosion.h"
#include "game/effects/PelObjectPool.h"
#include "game/effects/Tips.h"
#include "game/weapons/DamageNumber.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

class EffectContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousStore = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
        RegisterGameComponents();
    }
    void TearDown() override { engine::KeyValueStore::InstallShared(std::move(previousStore)); }

    engine::GameObject* Make(const std::string& path)
    {
        const engine::Prefab prefab = engine::Resources::LoadPrefab(path);
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value; a failed load yields nullptr and the folder loop goes on to the next path.
        EXPECT_TRUE(prefab) << path;
        return prefab ? engine::Instantiate(prefab) : nullptr;
    }

    std::unique_ptr<engine::KeyValueStore> previousStore;
    engine::Runtime runtime;
};

TEST_F(EffectContentTest, EveryEffectAndPropTemplateLoads)
{
    for (const char* folder : {"Templates/Effects", "Templates/Props"})
        for (const std::string& path : engine::Resources::List(folder, ".json")) {
            SCOPED_TRACE(path);
            EXPECT_NO_THROW(EXPECT_NE(Make(path), nullptr));
        }
    EXPECT_NE(Make("UIInterface/Common/Tips")->GetComponent<Tips>()->contentText.get(), nullptr);
}

// The match scenes' pool: sound sources at 0, damage numbers at 6, launcher rounds at 18.
TEST_F(EffectContentTest, ThePoolTemplateFillsTheFixedIndices)
{
    auto* pool = Make("Templates/Effects/ObjectPool")->GetComponent<PelObjectPool>();
    runtime.Tick();
    // Guards the indexing below: slot 18 needs at least 19 entries, and a failed EXPECT would let
    // the test read past the end.
    ASSERT_GT(pool->objRegistry.size(), static_cast<std::size_t>(PelObjectPool::kLauncherRoundIndex));
    // at(0) throws on a slot without copies, so an empty slot fails the test instead of being
    // read.
    const auto first = [pool](int index) { return pool->objRegistry[static_cast<std::size_t>(index)].pooledObjs.at(0).get(); };
    EXPECT_NE(first(PelObjectPool::kSoundIndex)->GetComponent<engine::AudioSource>(), nullptr);
    EXPECT_NE(first(PelObjectPool::kDamageNumberIndex)->GetComponent<DamageNumber>()->text.get(), nullptr);
    EXPECT_NE(first(PelObjectPool::kLauncherRoundIndex)->GetComponent<M79BulletObject>(), nullptr);
    // The round stores its own slot number, so moving it within the pool means changing both.
    EXPECT_EQ(first(PelObjectPool::kLauncherRoundIndex)->GetComponent<ExplosiveObject>()->objectPoolIndex,
              PelObjectPool::kLauncherRoundIndex);
    EXPECT_NE(first(1)->transform().GetChild(0)->gameObject().GetComponent<FadeOutDecals>(), nullptr);
    EXPECT_TRUE(pool->objRegistry[4].pooledObjs.empty());
}

} // namespace
} // namespace game::testing
