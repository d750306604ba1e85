/*
 * Checks what the player sees and hears around a shot: damage numbers, the message for an empty
 * weapon, and the volume of a gunner in the menu. Static formatting functions are checked with
 * tables of values, while the rest builds small scenes and steps the runtime through their timing.
 * Settings go through the archive, and the fixture puts an in-memory store behind the shared one
 * for the length of a test. The content root and the component registration are set before any
 * scene is built.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/archive/ArchiveData.h"
#include "game/effects/FireOnMain.h"
#include "game/effects/GameUtility.h"
#include "game/effects/PelObjectPool.h"
#include "game/effects/Tips.h"
#include "game/frontend/GameLanguage.h"
#include "game/frontend/LoadingOnces.h"
#include "game/hud/SimpleHUD.h"
#include "game/weapons/DamageNumber.h"
#include "game/weapons/WeaponBehavior.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

class ShotFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // InstallShared hands back the store it replaces. Keeping it lets TearDown put it back, so
        // values written by one test do not reach the next.
        previousStore = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
        RegisterGameComponents();
    }
    void TearDown() override { engine::KeyValueStore::InstallShared(std::move(previousStore)); }

    std::unique_ptr<engine::KeyValueStore> previousStore;
    // TearDown runs before the members are destroyed, so the objects of this runtime go away after
    // the previous store is back in place.
    engine::Runtime runtime;
};

TEST_F(ShotFeedbackTest, DamageNumbersShowTheWholeRollColouredAgainstTheBase)
{
    struct Case {
        float rolled;
        float base;
        const char* text;
        glm::vec3 colour;
    };
    // The text drops the fraction instead of rounding, so 14.9 reads "14" and 9.99 reads "9". The
    // colour compares the roll before that cut: 9.99 is below a base of 10, while exactly 10
    // counts as at base.
    const Case cases[] = {{14.9f, 10.0f, "14", DamageNumber::kAtBaseColour},
                          {10.0f, 10.0f, "10", DamageNumber::kAtBaseColour},
                          {9.99f, 10.0f, "9", DamageNumber::kBelowBaseColour},
                          {0.4f, 10.0f, "0", DamageNumber::kBelowBaseColour}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DamageNumber::TextFor(c.rolled), c.text);
        const engine::Color colour = DamageNumber::ColourFor(c.rolled, c.base);
        EXPECT_EQ(glm::vec3(colour.r, colour.g, colour.b), c.colour);
        EXPECT_FLOAT_EQ(colour.a, 0.0f) << "it fades in";
    }
    // These values fit a division by 6 with a floor of 1: 12 gives 2, 6 gives 1, and 2 stays at 1
    // instead of shrinking to a third.
    EXPECT_FLOAT_EQ(DamageNumber::ScaleFor(12.0f), 2.0f);
    EXPECT_FLOAT_EQ(DamageNumber::ScaleFor(6.0f), 1.0f);
    EXPECT_FLOAT_EQ(DamageNumber::ScaleFor(2.0f), 1.0f);
}

// The number fades in, holds and fades out, drifting to one side, and only then leaves.
TEST_F(ShotFeedbackTest, ADamageNumberGoesBackToThePoolOnceFadedOut)
{
    engine::GameObject* original = engine::GameObject::Create("DamageNumber");
    original->SetActive(false);
    engine::GameObject::CreateWith<engine::RectTransform>("Label", &original->transform())->AddComponent<engine::Text>();
    original->AddComponent<DamageNumber>();
    auto* pool = engine::GameObject::Create("Pool")->AddComponent<PelObjectPool>();
    // The list has to reach the damage number's fixed index; the entries before it stay empty.
    pool->objRegistry.resize(PelObjectPool::kDamageNumberIndex + 1);
    pool->objRegistry[PelObjectPool::kDamageNumberIndex].poolObject = original;
    pool->objRegistry[PelObjectPool::kDamageNumberIndex].poolSize = 1;
    runtime.Tick();

    engine::GameObject* shown =
        pool->SpawnPooledObj(PelObjectPool::kDamageNumberIndex, glm::vec3(0.0f, 0.0f, 12.0f), engine::Quaternion::identity);
    ASSERT_NE(shown, nullptr);
    auto* number = shown->GetComponent<DamageNumber>();
    number->Show(12.0f, 10.0f, glm::vec3(0.0f));
    const engine::Text& label = *number->text;
    EXPECT_EQ(label.text, "12");
    EXPECT_FLOAT_EQ(shown->transform().localScale().x, 2.0f);
    // The checks fall at 0.4, 0.9, 1.4 and 1.55 s after Show: faded in, still held, nearly faded
    // out, and back in the pool. A change to the number's timing has to be matched here.
    runtime.RunFor(0.4f);
    EXPECT_NEAR(label.color.a, 1.0f, 0.05f);
    runtime.RunFor(0.5f);
    EXPECT_NEAR(label.color.a, 1.0f, 0.05f);
    // Only x and y are measured, because the number was spawned at z = 12 and that depth would
    // hide the sideways drift.
    EXPECT_GT(glm::length(glm::vec2(shown->transform().position().x, shown->transform().position().y)), 0.2f);
    runtime.RunFor(0.5f);
    EXPECT_TRUE(shown->activeSelf()) << "still fading";
    EXPECT_LT(label.color.a, 0.3f);
    runtime.RunFor(0.15f);
    EXPECT_FALSE(shown->activeSelf());
}

// NoAmmoMessage is called on the class, so the table needs no weapon and no scene. Portuguese and
// a value outside the named languages both get the English text.
TEST_F(ShotFeedbackTest, TheNoAmmoMessageIsInTheGameLanguage)
{
    struct Case {
        GameLanguage language;
        const char* message;
    };
    const Case cases[] = {{GameLanguage::English, "NO AMMO"},
                          {GameLanguage::ChineseSimplified, "子弹不足"},
                          {GameLanguage::ChineseTraditional, "子彈不足"},
                          {GameLanguage::Japanese, "弾丸が足りない"},
                          {GameLanguage::Portuguese, "NO AMMO"},
                          {static_cast<GameLanguage>(9), "NO AMMO"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        // Compares the characters; comparing two const char pointers with EXPECT_EQ would compare
        // addresses.
        EXPECT_STREQ(WeaponBehavior::NoAmmoMessage(c.language), c.message);
    }
}

// The empty click toasts the message for half a second in the boot object's language (English
// without one), and raises the HUD's one-time hint until the archive says it was shown.
TEST_F(ShotFeedbackTest, AnEmptyClickToastsTheMessageAndTheFirstHint)
{
    engine::GameObject::Create("Helper")->AddComponent<GameUtility>();
    engine::GameObject* hudObject = engine::GameObject::Create("HUD");
    // The HUD stays inactive until its hint is assigned, so it never goes live with an empty
    // field.
    hudObject->SetActive(false);
    auto* hud = hudObject->AddComponent<SimpleHUD>();
    engine::GameObject* hint = engine::GameObject::Create("NoBulletHint");
    hint->SetActive(false);
    hud->_noBulletFirstPlane = hint;
    hudObject->SetActive(true);
    auto* weapon = engine::GameObject::Create("Rifle")->AddComponent<WeaponBehavior>();
    // Looks the toast up anew at each use, because it leaves the scene between the checks and a
    // kept pointer would dangle.
    const auto toast = [] { return engine::GameObject::FindObjectOfType<Tips>(); };

    weapon->ShowNoAmmoTips();
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->contentText->text, "NO AMMO");
    EXPECT_TRUE(hint->activeSelf());
    runtime.RunFor(0.55f);
    EXPECT_EQ(toast(), nullptr) << "the toast goes after half a second";

    // Until here the scene had no boot object, which is why the first click spoke English. From
    // now on the language comes from this one.
    auto* boot = engine::GameObject::Create("Boot")->AddComponent<LoadingOnces>();
    boot->currentGameLanguage = GameLanguage::Japanese;
    // The first click left the hint on, so it is switched off by hand; otherwise the last check
    // could not tell a new hint from the old one.
    hint->SetActive(false);
    ArchiveData::GetInstance().SetIsShowNoBullet(1);
    weapon->ShowNoAmmoTips();
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->contentText->text, "弾丸が足りない");
    EXPECT_FALSE(hint->activeSelf()) << "the hint is shown once";
}

// The menu's showcase gunner bursts after its inset time, and its shots follow the sound switch.
TEST_F(ShotFeedbackTest, TheShowcaseGunnerFollowsTheSoundSwitch)
{
    engine::GameObject* gunner = engine::GameObject::Create("Gunner");
    // Inactive while the source and the clip are set up, so the showcase starts with both in
    // place.
    gunner->SetActive(false);
    auto* source = gunner->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    auto* showcase = gunner->AddComponent<FireOnMain>();
    // A silent mono clip made in memory: 4800 samples at 48000 per second last a tenth of a
    // second.
    showcase->firesnd = std::make_shared<const engine::AudioClip>("shot", 1, 48000, std::vector<float>(4800, 0.0f));
    gunner->SetActive(true);
    ArchiveData& archive = ArchiveData::GetInstance();

    // Sound is off while music is on, so a volume of 0 shows that the shots follow the sound
    // switch and not the music one.
    archive.SetSoundIsOn(0);
    archive.SetMusicIsOn(1);
    runtime.RunFor(0.6f);
    EXPECT_TRUE(showcase->shooting);
    EXPECT_FLOAT_EQ(source->volume, 0.0f);

    archive.SetSoundIsOn(1);
    // The gunner keeps running across the change, so the new setting has to be picked up without
    // reactivating it. The volume with sound on is 0.4, not full.
    runtime.RunFor(0.6f);
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
}

} // namespace
} // namespace game::testing
