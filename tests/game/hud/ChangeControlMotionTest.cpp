#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputFeed.h"
#include "engine/input/TouchInput.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/archive/ArchiveData.h"
#include "game/hud/ChangeControlMotion.h"
#include "game/hud/TouchButton.h"
#include "game/hud/TouchJoystick.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {
namespace {

// The control panel over a sleeping player rig whose state the test sets.
class ChangeControlMotionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::GameObject* rig = engine::GameObject::Create("PlayerRig");
        player = rig->AddComponent<FPSPlayer>();
        walker = rig->AddComponent<FPSRigidBodyWalker>();
        weapons = rig->AddComponent<PlayerWeapons>();
        rig->SetActive(false);
        sniper = engine::GameObject::Create("Sniper", &rig->transform())->AddComponent<WeaponBehavior>();
        sniper->cantMoveOnZoom = true;
        weapons->CurrentWeaponBehaviorComponent = sniper;

        engine::GameObject* hud = engine::GameObject::CreateWith<engine::RectTransform>("HUD");
        hud->SetActive(false);
        panel = hud->AddComponent<ChangeControlMotion>();
        pad = engine::RectTransform::Of(&engine::GameObject::CreateWith<engine::RectTransform>("rotatePad", &hud->transform())->transform());
        pad->anchorMin = engine::Vector2(0.4f, 0.0f);
        pad->anchorMax = engine::Vector2(1.0f, 1.0f);
        pad->sizeDelta = engine::Vector2(-20.0f, 0.0f);
        panel->rotatePad = pad;
        panel->moveControl = engine::GameObject::CreateWith<engine::RectTransform>("moveJoystick", &hud->transform());
        panel->sniperAimPic = engine::GameObject::CreateWith<engine::RectTransform>("SniperAim", &hud->transform());
        panel->sniperAimPic->SetActive(false);
        panel->grendaText = engine::GameObject::CreateWith<engine::RectTransform>("Grenades", &hud->transform())->AddComponent<engine::Text>();
        panel->healthText = engine::GameObject::CreateWith<engine::RectTransform>("Kits", &hud->transform())->AddComponent<engine::Text>();
        // The player is asleep, so the panel is told where it is.
        hud->SetActive(true);
    }
    void TearDown() override { engine::KeyValueStore::InstallShared(std::move(previousStore)); }

    // The panel finds the rig by type, which skips sleeping objects; wake it for the lookup.
    void StartPanel()
    {
        player->gameObject().SetActive(true);
        player->SetEnabled(false);
        walker->SetEnabled(false);
        weapons->SetEnabled(false);
        runtime.Tick();
    }

    std::unique_ptr<engine::KeyValueStore> previousStore =
        engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
    engine::Runtime runtime;
    FPSPlayer* player = nullptr;
    FPSRigidBodyWalker* walker = nullptr;
    PlayerWeapons* weapons = nullptr;
    WeaponBehavior* sniper = nullptr;
    ChangeControlMotion* panel = nullptr;
    engine::RectTransform* pad = nullptr;
};

TEST_F(ChangeControlMotionTest, AZoomedScopeTakesTheWholeScreenForLookingAndGivesThePadBackAfter)
{
    StartPanel();
    player->zoomed = true;
    runtime.Tick();
    EXPECT_TRUE(panel->IsScopeLayout());
    EXPECT_EQ(pad->anchorMin, engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(pad->anchorMax, engine::Vector2(1.0f, 1.0f));
    EXPECT_EQ(pad->sizeDelta, engine::Vector2(0.0f, 0.0f));
    EXPECT_FALSE(panel->moveControl->activeSelf());
    EXPECT_TRUE(panel->sniperAimPic->activeSelf());

    player->zoomed = false;
    runtime.Tick();
    EXPECT_EQ(pad->anchorMin, engine::Vector2(0.4f, 0.0f));
    EXPECT_EQ(pad->sizeDelta, engine::Vector2(-20.0f, 0.0f));
    EXPECT_TRUE(panel->moveControl->activeSelf());
    EXPECT_FALSE(panel->sniperAimPic->activeSelf());

    sniper->cantMoveOnZoom = false;
    player->zoomed = true;
    runtime.Tick();
    EXPECT_FALSE(panel->IsScopeLayout()) << "a weapon that may move while zoomed keeps the normal layout";
}

TEST_F(ChangeControlMotionTest, CountsShowArchiveAndPickedUpGrenadesAndNothingAtZero)
{
    ArchiveData::GetInstance().SetGrenadeNum(2);
    ArchiveData::GetInstance().SetHealthNum(0);
    panel->pickGrendaNum = 1;
    StartPanel();
    runtime.RunFor(ChangeControlMotion::kFirstCountRefresh + 0.05f);
    EXPECT_EQ(panel->grendaText->text, "3");
    EXPECT_EQ(panel->healthText->text, "");
}

TEST_F(ChangeControlMotionTest, AMedicalKitHealsFiftyAndIsSpentOnlyWhenThereIsOne)
{
    ArchiveData::GetInstance().SetHealthNum(1);
    player->hitPoints = 30.0f;
    StartPanel();
    panel->SelectHealth();
    EXPECT_FLOAT_EQ(player->hitPoints, 80.0f);
    EXPECT_EQ(ArchiveData::GetInstance().GetHealthNum(), 0);
    EXPECT_EQ(panel->healthText->text, "");
    panel->SelectHealth();
    EXPECT_FLOAT_EQ(player->hitPoints, 80.0f);
    EXPECT_EQ(ArchiveData::GetInstance().GetHealthNum(), 0);
}

TEST(TouchControls, AButtonHoldsItsInputWhileTouchedAndLetsGoWhenHidden)
{
    engine::Runtime runtime;
    auto* fire = engine::GameObject::CreateWith<engine::RectTransform>("Fire")->AddComponent<TouchButton>();
    fire->buttonName = "Fire";
    fire->OnPointerDown({});
    runtime.Tick();
    EXPECT_TRUE(engine::TouchInput::GetButton("Fire"));
    fire->gameObject().SetActive(false);
    runtime.Tick();
    EXPECT_FALSE(engine::TouchInput::GetButton("Fire")) << "a hidden button under a finger is let go";
}

TEST(TouchControls, TheStickReadsTheFingerAsAFractionOfItsRadiusAndNeverMore)
{
    engine::Runtime runtime;
    auto* stick = engine::GameObject::CreateWith<engine::RectTransform>("moveJoystick")->AddComponent<TouchJoystick>();
    stick->radius = 100.0f;
    struct Case {
        engine::Vector2 finger;
        engine::Vector2 axis;
    };
    for (const Case& c : {Case{{50.0f, 0.0f}, {0.5f, 0.0f}}, Case{{0.0f, -100.0f}, {0.0f, -1.0f}},
                          Case{{300.0f, 400.0f}, {0.6f, 0.8f}}, Case{{0.0f, 0.0f}, {0.0f, 0.0f}}}) {
        const engine::Vector2 axis = stick->AxisFor(c.finger);
        EXPECT_NEAR(axis.x, c.axis.x, 1e-5f);
        EXPECT_NEAR(axis.y, c.axis.y, 1e-5f);
    }
}

} // namespace
} // namespace game
