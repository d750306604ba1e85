/*
 * Covers the touch controls: the panel that rearranges them and shows item counts, the button, the
 * stick and the look pad. The first fixture sets the state of a player rig whose components do not
 * run and checks how the panel answers. The last one places controls at known screen points, sends
 * fingers through the event system and adds up the turn that TouchInput reports. Both fixtures
 * swap the shared key-value store for one in memory, so archive values written by a test do not
 * reach the stored ones, and put the old store back in TearDown.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputFeed.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Screen.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/archive/ArchiveData.h"
#include "game/hud/ChangeControlMotion.h"
#include "game/hud/TouchButton.h"
#include "game/hud/TouchJoystick.h"
#include "game/hud/TouchPad.h"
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
        // This flag is what makes a zoomed weapon ask for the scope layout; the layout test clears
        // it at the end to see the other case.
        sniper->cantMoveOnZoom = true;
        weapons->CurrentWeaponBehaviorComponent = sniper;

        engine::GameObject* hud = engine::GameObject::CreateWith<engine::RectTransform>("HUD");
        // The HUD sleeps while its fields are filled in, so the panel does not wake with half of
        // its references missing.
        hud->SetActive(false);
        panel = hud->AddComponent<ChangeControlMotion>();
        pad = engine::RectTransform::Of(&engine::GameObject::CreateWith<engine::RectTransform>("rotatePad", &hud->transform())->transform());
        // An uneven anchor and a size offset make the normal layout differ from the full-screen
        // one in both values, so a restore that forgets either is noticed.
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
        // Waking the rig would let its components run and change the zoom or hit points a test has
        // set. They are switched off before the first tick; the object stays active, so the panel
        // can still find them.
        player->SetEnabled(false);
        walker->SetEnabled(false);
        weapons->SetEnabled(false);
        runtime.Tick();
    }

    // Installed by the first member's initialiser, before the runtime and SetUp exist, so nothing
    // in the scene touches the real store.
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
    // Anchors at opposite corners with no size offset make the pad exactly as large as its parent.
    EXPECT_EQ(pad->anchorMin, engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(pad->anchorMax, engine::Vector2(1.0f, 1.0f));
    EXPECT_EQ(pad->sizeDelta, engine::Vector2(0.0f, 0.0f));
    EXPECT_FALSE(panel->moveControl->activeSelf());
    EXPECT_TRUE(panel->sniperAimPic->activeSelf());

    player->zoomed = false;
    runtime.Tick();
    // The values come back as they were before the zoom, so the panel has to remember the pad's
    // own layout when it enters the scope.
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
    // Two grenades from the archive and one picked up in the match are shown as one sum, "3".
    // Health kits at zero give an empty label instead of "0".
    ArchiveData::GetInstance().SetGrenadeNum(2);
    ArchiveData::GetInstance().SetHealthNum(0);
    panel->pickGrendaNum = 1;
    StartPanel();
    // The counts are written on a timer, so the test runs slightly past its first refresh before
    // reading them.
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
    // 30 plus the kit's 50. No frame runs between using the kit and the checks, so the archive and
    // the label must be updated within the call.
    EXPECT_FLOAT_EQ(player->hitPoints, 80.0f);
    EXPECT_EQ(ArchiveData::GetInstance().GetHealthNum(), 0);
    EXPECT_EQ(panel->healthText->text, "");
    // With no kit left the call must neither heal nor push the count below zero.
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
    // The finger is not lifted here: hiding the button has to release the input by itself, or the
    // player would go on firing with no button to let go of.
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
    // Inside the radius the axis is the offset divided by 100, so 50 gives 0.5. The finger at
    // (300, 400) is 500 away and is cut to length one with its direction kept: (0.6, 0.8). A
    // finger at the centre must give zero, not a division by a length of zero.
    for (const Case& c : {Case{{50.0f, 0.0f}, {0.5f, 0.0f}}, Case{{0.0f, -100.0f}, {0.0f, -1.0f}},
                          Case{{300.0f, 400.0f}, {0.6f, 0.8f}}, Case{{0.0f, 0.0f}, {0.0f, 0.0f}}}) {
        const engine::Vector2 axis = stick->AxisFor(c.finger);
        EXPECT_NEAR(axis.x, c.axis.x, 1e-5f);
        EXPECT_NEAR(axis.y, c.axis.y, 1e-5f);
    }
}

// The look pad over the right half of a 1280 x 720 screen, the fire and jump buttons over it and
// the movement stick at the left; fingers are driven through the event system and the view's
// turn is read back from the input model.
class LookPadSwipeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Screen::SetSize(1280, 720);
        engine::GameObject* screen = engine::GameObject::CreateWith<engine::RectTransform>("Controls");
        screen->AddComponent<engine::Canvas>();
        // Created before the other controls, so it lies beneath them and a touch on a button goes
        // to the button first.
        engine::RectTransform& padRect = Element("rotatePad", screen, {0.0f, 0.0f});
        // Stretches the pad over the right half, from x = 640 to 1280. Its size of zero is then an
        // offset from the anchors, not an empty area.
        padRect.SetAnchors({0.5f, 0.0f}, {1.0f, 1.0f});
        pad = padRect.gameObject().AddComponent<TouchPad>();
        pad->padName = "rotatePad";
        // Turns pixels into view movement: 100 pixels across the pad turn the view by 10. The
        // expected numbers in the tests below follow from this.
        pad->pixelScale = 0.1f;
        stick = Element("moveJoystick", screen, {200.0f, 200.0f}, {200.0f, 200.0f})
                    .gameObject()
                    .AddComponent<TouchJoystick>();
        Element("Jump", screen, {100.0f, 100.0f}, kJump).gameObject().AddComponent<TouchButton>()->buttonName = "Jump";
        engine::RectTransform& fireRect = Element("Fire", screen, {160.0f, 160.0f}, kFire);
        fireImage = fireRect.gameObject().GetComponent<engine::Image>();
        fireRect.gameObject().AddComponent<TouchButton>()->buttonName = "Fire";
        panel = screen->AddComponent<ChangeControlMotion>();
        panel->rotatePad = &padRect;
        panel->fireBtnImage = fireImage;
        // The panel's references are set before this first frame, in which the components start.
        runtime.Tick();
    }
    void TearDown() override { engine::KeyValueStore::InstallShared(std::move(previousStore)); }

    // An element of `size` centred on a screen point, taking touches.
    static engine::RectTransform& Element(const char* name, engine::GameObject* screen, engine::Vector2 size,
                                          engine::Vector2 centre = {0.0f, 0.0f})
    {
        engine::GameObject* object = engine::GameObject::CreateWith<engine::RectTransform>(name, &screen->transform());
        auto& rect = *engine::RectTransform::Of(&object->transform());
        // Both anchors at the lower left corner make anchoredPosition a plain screen point, so the
        // tests can press at the same coordinates.
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.sizeDelta = size;
        rect.anchoredPosition = centre;
        // The image is what the event system's raycast hits; an element without one would let the
        // finger through.
        rect.gameObject().AddComponent<engine::Image>();
        return rect;
    }

    // A finger pressed at the first point and moved through the others, one frame a step; the
    // view's whole turn while it moved. The finger stays down.
    engine::Vector2 Turn(int finger, std::initializer_list<engine::Vector2> path)
    {
        engine::Vector2 turned{0.0f, 0.0f};
        bool first = true;
        for (const engine::Vector2& point : path) {
            if (first) events().PointerDown(finger, point);
            else events().PointerMove(finger, point);
            first = false;
            runtime.Tick();
            // Read after each frame and added up, since the pad reports the movement of one frame
            // at a time.
            turned = turned + engine::TouchInput::GetPadDelta("rotatePad");
        }
        // One more frame without movement picks up a turn still pending from the last step, and
        // would also reveal a pad that goes on turning under a still finger.
        runtime.Tick();
        return turned + engine::TouchInput::GetPadDelta("rotatePad");
    }
    // Ends the touch and gives the controls a frame to notice, so the same finger number can begin
    // a fresh touch afterwards.
    void Lift(int finger, engine::Vector2 at)
    {
        events().PointerUp(finger, at);
        runtime.Tick();
    }
    static engine::EventSystem& events() { return engine::EventSystem::current(); }

    static constexpr engine::Vector2 kJump{1100.0f, 500.0f};
    static constexpr engine::Vector2 kFire{1100.0f, 170.0f};
    // Left of the pad's edge at 640 and above the stick, which covers 100 to 300 in both
    // directions, so a finger here starts on no control.
    static constexpr engine::Vector2 kNothing{300.0f, 500.0f};

    std::unique_ptr<engine::KeyValueStore> previousStore =
        engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
    engine::Runtime runtime;
    TouchPad* pad = nullptr;
    TouchJoystick* stick = nullptr;
    engine::Image* fireImage = nullptr;
    ChangeControlMotion* panel = nullptr;
};

TEST_F(LookPadSwipeTest, SwipeInLetsAFingerFromAButtonOrFromNothingTurnTheViewOnceItReachesThePad)
{
    // Off: only a finger pressed on the pad turns the view.
    EXPECT_EQ(Turn(1, {kNothing, {800.0f, 500.0f}, {900.0f, 520.0f}}), engine::Vector2(0.0f, 0.0f));
    Lift(1, {900.0f, 520.0f});
    // Shows the starting point for the switch below: with swiping in turned off, the fire button
    // is the topmost target at its own centre.
    EXPECT_EQ(events().Raycast(kFire), &fireImage->gameObject());

    panel->TouchPadSwipe(true);
    EXPECT_TRUE(pad->swipeIn);
    EXPECT_FALSE(fireImage->raycastTarget) << "the fire button takes no touches while swiping in";
    EXPECT_EQ(events().Raycast(kFire), &pad->gameObject()) << "a finger there lands on the pad";

    // Only the movement over the bare pad counts, not the way there.
    const engine::Vector2 fromNothing = Turn(1, {kNothing, {800.0f, 500.0f}, {900.0f, 520.0f}});
    // The move from (300, 500) to (800, 500) brings the finger onto the pad and is not counted.
    // The next one, 100 across and 20 up, gives 10 and 2; counting the entry too would give 60.
    EXPECT_NEAR(fromNothing.x, 10.0f, 1e-4f);
    EXPECT_NEAR(fromNothing.y, 2.0f, 1e-4f);
    Lift(1, {900.0f, 520.0f});
    // Jump reaches from y = 450 to 550, so the step to (1100, 600) leaves it over the pad. From
    // there the finger moves 100 left and 50 up, which gives -10 and 5.
    const engine::Vector2 fromJump = Turn(2, {kJump, {1100.0f, 600.0f}, {1000.0f, 650.0f}});
    EXPECT_NEAR(fromJump.x, -10.0f, 1e-4f) << "taken where it left the button, at (1100, 600)";
    EXPECT_NEAR(fromJump.y, 5.0f, 1e-4f);
    Lift(2, {1000.0f, 650.0f});
    // The movement stick keeps its own finger.
    EXPECT_EQ(Turn(3, {{200.0f, 200.0f}, {260.0f, 200.0f}, {800.0f, 300.0f}, {900.0f, 300.0f}}),
              engine::Vector2(0.0f, 0.0f));
    Lift(3, {900.0f, 300.0f});

    // Switching off has to restore the fire button's touches as well as the old rule for fingers
    // that start outside.
    panel->TouchPadSwipe(false);
    EXPECT_TRUE(fireImage->raycastTarget);
    EXPECT_EQ(Turn(1, {kNothing, {800.0f, 500.0f}, {900.0f, 520.0f}}), engine::Vector2(0.0f, 0.0f));
}

// The pad's left edge is at x = 640. With swiping out allowed, a finger going from 800 to 500
// turns the view by its full 300 pixels, -30. Without it, the movement up to 820 counts and the
// finger is then ignored, even when it comes back to 900.
TEST_F(LookPadSwipeTest, WithoutSwipeOutThePadLetsGoOfAFingerAtItsEdgeUntilItLifts)
{
    // On by default: a finger that leaves the pad still turns the view (the first 10 px start the
    // drag and turn it by 1).
    EXPECT_NEAR(Turn(1, {{800.0f, 400.0f}, {810.0f, 400.0f}, {820.0f, 400.0f}, {500.0f, 400.0f}}).x, -30.0f, 1e-4f);
    Lift(1, {500.0f, 400.0f});

    panel->TouchPadSwipeOut(false);
    EXPECT_FALSE(pad->swipeOut);
    EXPECT_NEAR(Turn(1, {{800.0f, 400.0f}, {810.0f, 400.0f}, {820.0f, 400.0f}, {500.0f, 400.0f}, {900.0f, 400.0f}}).x,
                2.0f, 1e-4f)
        << "the move across the edge and the way back turn nothing";
    Lift(1, {900.0f, 400.0f});
    // Lifting ends the ban: the 20 pixels of a new touch give 2 again, with the same finger
    // number.
    EXPECT_NEAR(Turn(1, {{800.0f, 400.0f}, {810.0f, 400.0f}, {820.0f, 400.0f}}).x, 2.0f, 1e-4f)
        << "a new touch turns again";
    Lift(1, {820.0f, 400.0f});

    // A finger swiped in is let go at the edge alike.
    panel->TouchPadSwipe(true);
    // Both switches work together here. Entering at 800 counts nothing, the move to 900 gives 10,
    // and after the step out to 500 the return to 850 adds nothing, although swiping in is on and
    // could otherwise take the finger up again.
    EXPECT_NEAR(Turn(2, {kNothing, {800.0f, 500.0f}, {900.0f, 500.0f}, {500.0f, 500.0f}, {850.0f, 500.0f}}).x, 10.0f,
                1e-4f);
}

} // namespace
} // namespace game
