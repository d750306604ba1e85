/*
 * Drives the battle HUD through a real GameController and checks what its labels, panels and bars
 * show. The fixture wires widgets into the hud fields before a test calls StartHud, so the HUD
 * starts with them in place. Tests then change the controller or the player and run frames, or
 * call the HUD's event methods directly, and read the widgets back. Settings that must hold from
 * the start, such as the team mode or an archive flag, are made before StartHud.
 */
#include "HudScene.h"

#include "engine/data/Resources.h"
#include "engine/ui/RectTransform.h"
#include "game/agents/GunScript.h"
#include "game/archive/ArchiveData.h"
#include "game/frontend/LoadingOnces.h"
#include "game/hud/KillInfoTips.h"
#include "game/match/GameController.h"
#include "game/progression/WeaponManager.h"

#include <string>
#include <vector>

namespace game::testing {
namespace {

// A team battle of eight: the player "Ace" (0) and bots "Bot1" ... "Bot7"; 0-3 are the player's side.
class BattleHudTest : public HudScene {
protected:
    void SetUp() override
    {
        HudScene::SetUp();
        // The battle names the player after the archive when it starts.
        ArchiveData::GetInstance().SetSelfName("Ace");
        controller = engine::GameObject::Create("Battle")->AddComponent<GameController>();
        // The fighters exist as soon as the controller is added, so they can be named before the
        // battle starts. A name carries the fighter's id, which lets a test tell from "Bot5" which
        // index was looked up.
        for (PlayerData& fighter : controller->all_players)
            fighter.name = fighter.id == 0 ? "Ace" : "Bot" + std::to_string(fighter.id);
        hud->clockText = Label("Clock");
        hud->endClockText = Label("EndClock");
        hud->team1Text = Label("Team1");
        hud->team2Text = Label("Team2");
        hud->timeWarningTips = Panel("TimeWarning");
        hud->_noTimeFirstPlane = Panel("NoTimeHint");
        // Two lines are enough to reach the case where the feed is full. The fixture does not put
        // them in hud->killInfoList itself; tests read that list as the lines free for the next
        // death.
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* line = Panel("KillInfo" + std::to_string(i), true);
            auto* tip = line->AddComponent<KillInfoTips>();
            tip->killerName = Label("Killer", &line->transform());
            tip->dieName = Label("Dier", &line->transform());
            tip->killTypeImg = engine::GameObject::CreateWith<engine::RectTransform>("Type", &line->transform())
                                    ->AddComponent<engine::Image>();
            lines.push_back(tip);
        }
        hud->revivalPlane = Panel("RevivalPlane");
        hud->fillAmountText = Label("Countdown", &hud->revivalPlane->transform());
        hud->respawnTip = Panel("RespawnTip");
        hud->_showRevivalVideoBtn = respawnButton = Button("RespawnBtn");
        hud->_killerCard = Panel("KillerCard");
        hud->_killerName = Label("KillerName");
        hud->_killerKillNum = Label("KillerKills");
        hud->_killerDeathNum = Label("KillerDeaths");
        hud->hpSlider = Bar("HpBar");
    }

    engine::RectTransform* Bar(const char* name)
    {
        return engine::RectTransform::Of(
            &engine::GameObject::CreateWith<engine::RectTransform>(name, &hudObject->transform())->transform());
    }

    // The HUD reads the time during a frame, so setting it must be followed by a tick before the
    // labels are checked.
    void Clock(int seconds)
    {
        controller->timeLeft = seconds;
        runtime.Tick();
    }

    GameController* controller = nullptr;
    std::vector<KillInfoTips*> lines;
    engine::Button* respawnButton = nullptr;
};

TEST_F(BattleHudTest, TheClockFlipsItsLastFiveSecondsAndWarnsFromThirty)
{
    StartHud();
    // The starting colour is kept to prove later both that the pulse changes it and that the end
    // of the clock restores it.
    const engine::Color white = hud->clockText->color;
    Clock(90);
    EXPECT_EQ(hud->clockText->text, "01:30");
    EXPECT_FALSE(hud->endClockText->gameObject().activeSelf());
    EXPECT_FALSE(hud->timeWarningTips->activeSelf());

    // Jumping from 90 to 29 passes over thirty itself, so the warning has to react to being below
    // the threshold, not to meeting it exactly.
    Clock(29);
    EXPECT_EQ(hud->clockText->text, "00:29");
    EXPECT_TRUE(hud->timeWarningTips->activeSelf()) << "the warning shows for the first three seconds";
    runtime.RunFor(0.5f);
    EXPECT_NE(hud->clockText->color, white) << "the clock pulses toward red";

    // At 27 the three seconds of warning are over. The out-of-time hint takes its place and is
    // recorded in the archive, the record the next test sets beforehand.
    Clock(27);
    EXPECT_FALSE(hud->timeWarningTips->activeSelf());
    EXPECT_TRUE(hud->_noTimeFirstPlane->activeSelf());
    EXPECT_TRUE(ArchiveData::GetInstance().GetIsShowNoTime());

    Clock(5);
    EXPECT_EQ(hud->clockText->text, "00:05");
    ASSERT_TRUE(hud->endClockText->gameObject().activeSelf());
    EXPECT_EQ(hud->endClockText->text, "5");
    runtime.RunFor(0.5f);
    // The flip is done by scaling the label along x, so partway through it is narrower than its
    // full width of 1.
    EXPECT_LT(hud->endClockText->transform().localScale().x, 1.0f) << "the countdown flips";

    // Reaching zero must undo both animations: the countdown's scale goes back to 1 although it
    // was caught mid-flip, and the clock loses its red.
    Clock(0);
    EXPECT_FALSE(hud->endClockText->gameObject().activeSelf());
    EXPECT_EQ(hud->endClockText->transform().localScale().x, 1.0f);
    EXPECT_EQ(hud->clockText->color, white);
}

TEST_F(BattleHudTest, TheOutOfTimeHintIsShownOncePerInstallation)
{
    // Set before the HUD starts, as if an earlier battle had shown the hint; 27 seconds is the
    // time at which the clock test sees it appear.
    ArchiveData::GetInstance().SetIsShowNoTime(1);
    StartHud();
    Clock(27);
    EXPECT_FALSE(hud->_noTimeFirstPlane->activeSelf());
}

TEST_F(BattleHudTest, KillFeedNamesAreBlueForThePlayersSideAndMarkThePlayer)
{
    StartHud();
    // The fighter who died comes first and the killer second: (1, 5) reads as Bot5 killing Bot1.
    // Bot5 is on the other side and so red, Bot1 is on the player's side and so blue.
    hud->ShowKillerInfo(1, 5, KillType::Sniper);
    ASSERT_TRUE(lines[0]->gameObject().activeSelf());
    EXPECT_EQ(lines[0]->killerName->text, "Bot5");
    EXPECT_EQ(lines[0]->killerName->color, lines[0]->redColor);
    EXPECT_EQ(lines[0]->dieName->text, "Bot1");
    EXPECT_EQ(lines[0]->dieName->color, lines[0]->blueColor);

    hud->ShowKillerInfo(6, 0, KillType::ShotGun);
    EXPECT_EQ(lines[1]->killerName->text, "Ace(YOU)");
    EXPECT_EQ(lines[1]->killerName->color, lines[1]->blueColor);

    // Both lines are still in use by the first two deaths, so this one finds the free list empty
    // and is dropped instead of replacing a line.
    hud->ShowKillerInfo(2, 7, KillType::Melee);
    EXPECT_TRUE(hud->killInfoList.empty()) << "with every line on screen the death is not shown";

    // These lines have no kill-type pictures: they show the names alone, no block between them.
    ASSERT_TRUE(lines[0]->killTypeImg);
    EXPECT_FALSE(lines[0]->killTypeImg->enabled());

    // Runs a little past the show time so that rounding in the frame steps cannot leave a line on
    // screen.
    runtime.RunFor(KillInfoTips::kShowTime + 0.1f);
    EXPECT_FALSE(lines[0]->gameObject().activeSelf());
    EXPECT_EQ(hud->killInfoList.size(), 2u) << "the lines came back";
}

TEST_F(BattleHudTest, InAFreeForAllOnlyThePlayersNameIsBlueAndAFallShowsNoLine)
{
    controller->IsTeamMode = false;
    StartHud();
    hud->ShowKillerInfo(0, 1, KillType::Grenda);
    // Fighter 1 would be blue as a teammate in a team battle; with teams off he is red like the
    // other opponents.
    EXPECT_EQ(lines[0]->killerName->color, lines[0]->redColor);
    EXPECT_EQ(lines[0]->dieName->color, lines[0]->blueColor);
    EXPECT_EQ(lines[0]->dieName->text, "Ace(YOU)");

    hud->ShowKillerInfo(0, -1, KillType::Melee);
    // The first death took one of the two lines. One still free means that the killer index -1
    // took none.
    EXPECT_EQ(hud->killInfoList.size(), 1u) << "no killer, no line";
}

TEST_F(BattleHudTest, ThePlayersMarkerInTheFeedIsWrittenInTheGameLanguage)
{
    auto* boot = engine::GameObject::Create("Boot")->AddComponent<LoadingOnces>();
    StartHud();
    // Assigned after StartHud because LoadingOnces picks a language itself on its first tick,
    // which would overwrite an earlier value.
    boot->currentGameLanguage = GameLanguage::Japanese;
    hud->ShowKillerInfo(0, 3, KillType::ShotGun);
    EXPECT_EQ(lines[0]->dieName->text, "Ace(君)");
    // Changing the language between two deaths shows that the marker is chosen when a line is
    // filled, not once at the start.
    boot->currentGameLanguage = GameLanguage::Portuguese;
    hud->ShowKillerInfo(4, 0, KillType::ShotGun);
    EXPECT_EQ(lines[1]->killerName->text, "Ace(VOCÊS)");
}

// The countdown promises eight seconds and the button opens after eight, not seven; the answer
// is given once however often the button is pressed.
TEST_F(BattleHudTest, TheBattleRevivalOpensAfterEightSecondsAndAnswersOnce)
{
    // Kills and deaths differ so that a card with the two numbers swapped would fail.
    controller->all_players[5].kills = 4;
    controller->all_players[5].deaths = 2;
    StartHud();
    int answers = 0;
    bool revived = false;
    hud->ShowRevivalPlane(5, [&](bool revive) {
        ++answers;
        revived = revive;
    });
    EXPECT_TRUE(hud->revivalPlane->activeSelf());
    EXPECT_EQ(hud->_killerName->text, "Bot5");
    EXPECT_EQ(hud->_killerKillNum->text, "4");
    EXPECT_EQ(hud->_killerDeathNum->text, "2");
    EXPECT_EQ(hud->fillAmountText->text, "8");

    // With 0.1 seconds left the label still reads "1": the remaining time is rounded up, so the
    // countdown does not show zero while the button is closed.
    runtime.RunFor(7.9f);
    EXPECT_EQ(hud->fillAmountText->text, "1");
    Press(respawnButton);
    EXPECT_EQ(answers, 0) << "the button does nothing during the wait";
    EXPECT_FALSE(hud->respawnTip->activeSelf());

    // Brings the total to 8.1 seconds, just past the wait; the tip then replaces the number.
    runtime.RunFor(0.2f);
    EXPECT_TRUE(hud->respawnTip->activeSelf());
    EXPECT_FALSE(hud->fillAmountText->gameObject().activeSelf());
    Press(respawnButton);
    // The second press must not reach the callback again, as one answer has already closed the
    // panel.
    Press(respawnButton);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(revived);
    EXPECT_FALSE(hud->revivalPlane->activeSelf());
}

TEST_F(BattleHudTest, ADeathWithoutAKillerShowsNoKillerCard)
{
    StartHud();
    int answers = 0;
    // A killer index of -1 means nobody. The card stays hidden, but the wait and the answer work
    // as for an ordinary death.
    hud->ShowRevivalPlane(-1, [&](bool) { ++answers; });
    EXPECT_FALSE(hud->_killerCard->activeSelf());
    EXPECT_EQ(hud->_killerName->text, "");
    runtime.RunFor(8.1f);
    Press(respawnButton);
    EXPECT_EQ(answers, 1);
}

TEST_F(BattleHudTest, BarsFollowTheVitalsAndAnEmptyShieldPoolDividesNothing)
{
    hud->shieldpSlider = Bar("ShieldBar");
    player->hitPoints = 50.0f;
    player->ShieldsPoints = 10.0f;
    // A pool of zero would make the share of filled shield a division by zero; the bar must be
    // empty instead, even with 10 points set.
    player->MaxshieldsPoints = 0.0f;
    StartHud();
    EXPECT_FLOAT_EQ(hud->hpSlider->sizeDelta.x, 180.0f);
    EXPECT_FLOAT_EQ(hud->shieldpSlider->sizeDelta.x, 0.0f);
    player->MaxshieldsPoints = 40.0f;
    runtime.Tick();
    // Ten points of forty fill a quarter of the bar, drawn 92 wide. The new maximum is picked up
    // on the next frame, without restarting the HUD.
    EXPECT_FLOAT_EQ(hud->shieldpSlider->sizeDelta.x, 92.0f);
}

TEST_F(BattleHudTest, DyingEndsTheStreakSoTheNextKillCountsFromOne)
{
    StartHud();
    hud->_killText = Label("KillNum");
    hud->KillEvent();
    hud->HeadShootEvent();
    hud->KillEvent();
    // The headshot counts toward the same streak as the two ordinary kills, which gives three.
    EXPECT_EQ(hud->_killText->text, "KILL x3");
    player->hitPoints = 0.0f;
    // The HUD notices the death by looking at the hit points during a frame. Without this tick the
    // health would be back at 100 before it saw the zero, and the streak would go on to x4.
    runtime.Tick();
    player->hitPoints = 100.0f;
    hud->KillEvent();
    EXPECT_EQ(hud->_killText->text, "KILL x1");
}

// The killer card names the weapon of the killer's gun and shows its picture, and shows nothing of
// a weapon when there is no gun, no record for its number or no picture for the record.
TEST_F(BattleHudTest, TheKillerCardShowsTheWeaponOfTheKillersGun)
{
    engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
    std::vector<WeaponItem> records(3);
    records[0].displayName = "Viper9";
    records[0].shopGunSprite = "UI/Common/White";
    records[1].displayName = "Kukri";
    records[2].displayName = "Ghost Gun";
    records[2].shopGunSprite = "UI/Weapons/NoSuchPicture";
    // Ids start at one while the vector starts at zero, so weapon number 1 is records[0], and the
    // numbers 0 and 9 in the cases below match no record.
    for (std::size_t i = 0; i < records.size(); ++i) records[i].id = static_cast<int>(i) + 1;
    WeaponManager catalogue(records);
    hud->_killerWeapon = Label("KillerWeapon");
    hud->_killerWeaponImg = engine::GameObject::Create("KillerWeaponImg", &hudObject->transform())
                                ->AddComponent<engine::Image>();
    StartHud();

    struct Case {
        const char* what;
        int weaponNumber; // -1: the killer's body carries no gun
        const char* name;
        bool picture;
    };
    const Case cases[] = {
        {"a record with a picture", 1, "Viper9", true},
        {"a record without a picture", 2, "Kukri", false},
        {"a picture missing from the content", 3, "Ghost Gun", false},
        {"no weapon on the gun", 0, "", false},
        {"a number past the catalogue", 9, "", false},
        {"no gun at all", -1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* body = engine::GameObject::Create("5");
        // The body sleeps before the gun is added, so the card has to find the gun on an inactive
        // object too.
        body->SetActive(false);
        // The gun is left out altogether for -1, which is a different case from a gun whose weapon
        // number is 0.
        if (c.weaponNumber >= 0) body->AddComponent<GunScript>()->currentWeapon = c.weaponNumber;
        controller->all_players[5].characterObj = engine::Ref<engine::GameObject>(body);
        hud->ShowRevivalPlane(5, [](bool) {});
        EXPECT_EQ(hud->_killerName->text, "Bot5");
        EXPECT_EQ(hud->_killerWeapon->text, c.name);
        EXPECT_EQ(static_cast<bool>(hud->_killerWeaponImg->sprite), c.picture);
        // Without a picture the image is switched off as well as emptied, since an enabled image
        // with no sprite would draw a plain block.
        EXPECT_EQ(hud->_killerWeaponImg->enabled(), c.picture);
        engine::GameObject::Destroy(body);
        // A frame passes after the destruction, so the next case starts without this body, which
        // has the same name as its own.
        runtime.Tick();
    }

    // The previous killer's weapon does not stay on the card of a death without a killer.
    controller->all_players[5].characterObj = {};
    hud->ShowRevivalPlane(-1, [](bool) {});
    EXPECT_EQ(hud->_killerWeapon->text, "");
    EXPECT_FALSE(hud->_killerWeaponImg->sprite);
}

} // namespace
} // namespace game::testing
