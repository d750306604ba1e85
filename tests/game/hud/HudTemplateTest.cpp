/*
 * Loads the real HUD prefab, instantiates it and checks what the content itself has to get right:
 * wired references, list sizes, object names and tags, input names, layout and the minimap camera.
 * The fixture builds a new copy for each test, which reaches it through root or through the
 * instances that SimpleHUD and ChangeControlMotion publish. The screen size and the shared store
 * are global, so the fixture puts both back afterwards.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "game/GameComponents.h"
#include "game/hud/ChangeControlMotion.h"
#include "game/hud/KillInfoPlane.h"
#include "game/hud/KillInfoTips.h"
#include "game/hud/MiniMap.h"
#include "game/hud/SimpleHUD.h"
#include "game/hud/TouchButton.h"
#include "game/hud/TouchJoystick.h"
#include "game/hud/TouchPad.h"
#include "game/hud/UICrossHair.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace game {
namespace {

class HudTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the content root must be set before a prefab can be loaded by its
        // relative path, and the game's components must be registered before Instantiate has to
        // build them.
        engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
        RegisterGameComponents();
        const engine::Prefab prefab = engine::Resources::LoadPrefab("Templates/HUD/HUD");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use root
        // without checking it again.
        ASSERT_TRUE(prefab);
        root = engine::Instantiate(prefab);
        ASSERT_NE(root, nullptr);
        runtime.Tick();
    }
    void TearDown() override
    {
        // The aspect ratio test ends at 2400x1080, and that size would carry over into whichever
        // test runs next.
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        engine::KeyValueStore::InstallShared(std::move(previousStore));
    }

    // Members are initialised in the order they are declared, so the in-memory store is installed
    // before the runtime and the HUD exist, and the HUD starts from an empty archive.
    std::unique_ptr<engine::KeyValueStore> previousStore =
        engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
    engine::Runtime runtime;
    engine::GameObject* root = nullptr;
};

TEST_F(HudTemplateTest, EveryPanelTheHudDrivesIsWiredAndTheModalOnesStartHidden)
{
    const SimpleHUD* hud = SimpleHUD::Instance();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(root->tag(), "UIRoot") << "toasts look for the interface root by this tag";
    EXPECT_TRUE(hud->team1Text && hud->team2Text && hud->clockText && hud->endClockText && hud->timeWarningTips);
    EXPECT_TRUE(hud->soloMaxText && hud->soloWinText && hud->teamTimeContainer && hud->soloTimeContainer);
    EXPECT_TRUE(hud->hpSlider && hud->shieldpSlider && hud->clipBtn && hud->clipTextLeft && hud->clipTextRight);
    EXPECT_TRUE(hud->revivalPlane && hud->revivalNormalPlane && hud->fillAmountText && hud->fillAmountNormalImg);
    EXPECT_TRUE(hud->respawnTip && hud->_showRevivalVideoBtn && hud->_showNormalRevivalVideoBtn && hud->_killerName);
    EXPECT_TRUE(hud->_killShoot && hud->_headShoot && hud->_killText && hud->winEffect && hud->loseEffect);
    EXPECT_TRUE(hud->pickUpMessagePanel && hud->pickUpMessageCount && hud->_noBulletFirstPlane && hud->_noTimeFirstPlane);
    EXPECT_TRUE(hud->killInfoPlane && hud->miniMap && hud->_infoBtn);
    EXPECT_EQ(hud->killInfoList.size(), 4u);
    for (const engine::Ref<KillInfoTips>& line : hud->killInfoList) {
        ASSERT_EQ(line->typeImgList.size(), 5u) << "a picture for every kill type";
        for (const engine::SpriteHandle& picture : line->typeImgList) EXPECT_TRUE(picture);
    }
    // activeSelf reads the object's own flag, so a panel passes only if it is switched off itself,
    // not because a parent is.
    for (const engine::Ref<engine::GameObject>& modal :
         {hud->revivalPlane, hud->revivalNormalPlane, hud->winEffect, hud->loseEffect, hud->_noBulletFirstPlane})
        EXPECT_FALSE(modal->activeSelf()) << modal->name();
    EXPECT_FALSE(hud->_infoBtn->gameObject().activeSelf()) << "no scoreboard outside a battle";
    EXPECT_EQ(hud->killInfoPlane->killInfoTeamList.size(), 8u);
    EXPECT_EQ(hud->killInfoPlane->killInfoSoloList.size(), 8u);
    EXPECT_NE(root->GetComponentInChildren<UICrossHair>(), nullptr);
    EXPECT_NE(root->transform().Find("WeaponChoose"), nullptr) << "the match manager opens the chooser by this name";
    const ChangeControlMotion* controls = ChangeControlMotion::Instance;
    ASSERT_NE(controls, nullptr);
    EXPECT_TRUE(controls->rotatePad && controls->moveControl && controls->grendaText && controls->healthText);
    // The swipe-in option takes touches away from the fire button (the one firing "Fire").
    ASSERT_TRUE(controls->fireBtnImage);
    // The image and the TouchButton must sit on the same object, or this lookup finds nothing.
    const TouchButton* fire = controls->fireBtnImage->gameObject().GetComponent<TouchButton>();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->buttonName, "Fire");
}

TEST_F(HudTemplateTest, EveryTouchInputHasItsControlAndStaysOnScreenAtOtherAspectRatios)
{
    // A set drops duplicates, so two controls may share a name, but a missing, misspelt or
    // additional name fails the comparison below.
    std::set<std::string> inputs;
    for (const TouchButton* button : root->GetComponentsInChildren<TouchButton>()) inputs.insert(button->buttonName);
    for (const TouchJoystick* stick : root->GetComponentsInChildren<TouchJoystick>()) inputs.insert(stick->joystickName);
    for (const TouchPad* pad : root->GetComponentsInChildren<TouchPad>()) inputs.insert(pad->padName);
    EXPECT_EQ(inputs, (std::set<std::string>{"moveJoystick", "rotatePad", "Fire", "FireLeft", "Zoom", "Crouch", "Reload",
                                             "Jump"}));

    // These are 16:9, 4:3 and 20:9, so the anchors are tried on a squarer and on a wider screen
    // than the first.
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{2400, 1080}}) {
        SCOPED_TRACE(width);
        engine::Screen::SetSize(width, height);
        // The layout needs a frame at the new size before the rectangles are read, or they could
        // still be those of the previous size.
        runtime.Tick();
        for (engine::Transform* control :
             {root->transform().Find("moveJoystick"), root->transform().Find("Fire"), root->transform().Find("Jump"),
              root->transform().Find("Zoom"), root->transform().Find("GrenadeBtn"), root->transform().Find("MiniMap"),
              root->transform().Find("Bars")}) {
            ASSERT_NE(control, nullptr);
            const engine::Rect onScreen = engine::RectTransform::Of(control)->GetScreenRect();
            SCOPED_TRACE(control->gameObject().name());
            EXPECT_GE(onScreen.x, 0.0f);
            EXPECT_GE(onScreen.y, 0.0f);
            // Half a pixel is allowed here for rounding in the scaled layout; the edges at zero
            // get no such slack.
            EXPECT_LE(onScreen.x + onScreen.width, static_cast<float>(width) + 0.5f);
            EXPECT_LE(onScreen.y + onScreen.height, static_cast<float>(height) + 0.5f);
        }
    }
}

TEST_F(HudTemplateTest, TheMapButtonSwitchesTheMinimapAndItsCameraFillsTheFrame)
{
    SimpleHUD* hud = SimpleHUD::Instance();
    MiniMap* map = hud->miniMap.get();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->MapCamera(), nullptr);
    // One more frame, so that the camera's rectangle is compared after the frame has been laid
    // out.
    runtime.Tick();
    const engine::Rect frame = map->frame->GetScreenRect();
    // The camera's rect holds fractions of the screen, with the width in z, while the frame is
    // measured in pixels. Multiplying by the screen width makes them comparable: on a screen 1000
    // pixels wide, 0.2 stands for 200.
    const engine::Vector4 rect = map->MapCamera()->rect;
    EXPECT_NEAR(rect.x * engine::Screen::width(), frame.x, 0.5f);
    EXPECT_NEAR(rect.z * engine::Screen::width(), frame.width, 0.5f);
    EXPECT_TRUE(map->MapCamera()->enabled());
    // It pictures the level; fighters, the player and the weapon in hand appear only as marks.
    const int seen = map->MapCamera()->cullingMask;
    EXPECT_TRUE(seen & 1);
    for (const int fighterLayer : {8, 13, 15}) EXPECT_FALSE(seen & (1 << fighterLayer)) << fighterLayer;
    // CloseMapFun works as a toggle despite its name: the first call hides the map and stops its
    // camera, and the second starts the camera again.
    hud->CloseMapFun();
    EXPECT_FALSE(map->IsShown());
    EXPECT_FALSE(map->MapCamera()->enabled());
    hud->CloseMapFun();
    EXPECT_TRUE(map->MapCamera()->enabled());
}

} // namespace
} // namespace game
