/*
 * Checks how LoadingOnces turns the device language into a game language and a localisation name,
 * when it does so, and which object stays the instance when two are created. The device language
 * is replaced through a static override, and Boot creates the component without running a frame,
 * so tests can look at its state before and after the first tick.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DeviceLanguage.h"
#include "game/frontend/LoadingOnces.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class LoadingOncesTest : public ::testing::Test {
protected:
    // The override is static and would carry over into the next test, so it is replaced here even
    // when a test fails early.
    void TearDown() override { engine::DeviceLanguage::SetOverride(""); }

    LoadingOnces* Boot(const char* name = "LoadingOnces")
    {
        return engine::GameObject::Create(name)->AddComponent<LoadingOnces>();
    }

    engine::Runtime runtime;
};

TEST_F(LoadingOncesTest, ChoosesTheGameLanguageFromTheDeviceLanguage)
{
    struct Case {
        const char* device;
        GameLanguage language;
        const char* localisation;
    };
    // Chinese is split by region or script: TW and Hant give Traditional, while CN and a bare "zh"
    // give Simplified. Languages without a game translation, such as "de_DE", and unknown codes
    // fall back to English.
    const Case cases[] = {
        {"zh_CN.UTF-8", GameLanguage::ChineseSimplified, "Chinese"},
        {"zh", GameLanguage::ChineseSimplified, "Chinese"},
        {"zh_TW", GameLanguage::ChineseTraditional, "ChineseTraditional"},
        {"zh-Hant-HK", GameLanguage::ChineseTraditional, "ChineseTraditional"},
        {"ja_JP", GameLanguage::Japanese, "Japanese"},
        {"pt_BR", GameLanguage::Portuguese, "Portuguese"},
        {"pt", GameLanguage::Portuguese, "Portuguese"},
        {"en_GB", GameLanguage::English, "English"},
        {"de_DE", GameLanguage::English, "English"},
        {"xx", GameLanguage::English, "English"},
    };
    LoadingOnces* boot = Boot();
    for (const Case& c : cases) {
        engine::DeviceLanguage::SetOverride(c.device);
        boot->DealSystemLangugae();
        EXPECT_EQ(boot->currentGameLanguage, c.language) << c.device;
        EXPECT_EQ(boot->localisationLanguage, c.localisation) << c.device;
    }
}

TEST_F(LoadingOncesTest, StartsInEnglishAndChoosesOnStart)
{
    engine::DeviceLanguage::SetOverride("ja");
    LoadingOnces* boot = Boot();
    EXPECT_EQ(LoadingOnces::Instance(), boot);
    // The override was already "ja" when the component was added, so English here shows that the
    // choice waits for the first tick.
    EXPECT_EQ(boot->currentGameLanguage, GameLanguage::English);
    runtime.Tick();
    EXPECT_EQ(boot->currentGameLanguage, GameLanguage::Japanese);
}

TEST_F(LoadingOncesTest, ASecondBootObjectLeavesTheFirstInCharge)
{
    LoadingOnces* first = Boot();
    first->playTimes = 3;
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<LoadingOnces> second(Boot("LoadingOnces (2)"));
    runtime.Tick();
    EXPECT_FALSE(second);
    EXPECT_EQ(LoadingOnces::Instance(), first);
    EXPECT_EQ(LoadingOnces::Instance()->playTimes, 3);
}

} // namespace
} // namespace game
