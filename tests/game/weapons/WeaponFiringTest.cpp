/*
 * Covers what a weapon does when the trigger is pulled and which values it fires with. The first
 * tests check the bonuses and limits applied while MakeWeapon builds the weapon, so catalogue,
 * characters, talents and equipment have to be in place before that call. The others hold or tap
 * the trigger and count shots, which show as changes of shootStartTime, under different clocks,
 * fire modes and match states. Sources 0 and 2 carry shots placed on the audio clock and source 1
 * carries the clicks, so the tests tell them apart by which source plays.
 */
#include "WeaponScene.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/data/Resources.h"
#include "game/match/GameController.h"
#include "game/match/GameControllerNormalMode.h"
#include "game/progression/CharacterManager.h"
#include "game/progression/EquipUIData.h"
#include "game/progression/WeaponManager.h"

#include <filesystem>

namespace game::testing {
namespace {

// One row of the bonus table: the inputs come first, and the fields from fireRate on are the
// values expected on the finished weapon. The name becomes part of the test's name, so it has to
// be unique and made of letters, digits or underscores.
struct BonusCase {
    const char* name;
    int number;
    int stars;
    bool isKnife;
    bool withCharacter;
    int ammoTalent;     // talent 5 value, 0 for locked
    int damageTalent;   // talent 10
    int fireRateTalent; // talent 7
    int zoomTalent;     // talent 6
    float fireRate;
    int ammo;
    int maxAmmo;
    int damage;
    float zoomFOV;
};

// Runs the bonus table with the content root pointing at the game's content. The root is set
// before the base SetUp and restored after the base TearDown, so the scene is built and taken down
// under the same root.
class WeaponBonusTest : public WeaponTest, public ::testing::WithParamInterface<BonusCase> {
protected:
    void SetUp() override
    {
        previousRoot = engine::Resources::root();
        engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
        WeaponTest::SetUp();
    }
    void TearDown() override
    {
        WeaponTest::TearDown();
        engine::Resources::SetRoot(previousRoot);
    }

    // Level 1 selects index 1 of Value, so the number sits behind a leading 0. A value of 0 locks
    // the talent.
    static void SetTalent(int id, int value)
    {
        TalentData* talent = TalentLoader::GetTalentData(id);
        ASSERT_NE(talent, nullptr);
        talent->Unlock = value != 0;
        talent->Level = 1;
        talent->Value = {0, value};
    }

    std::filesystem::path previousRoot;
};

TEST_P(WeaponBonusTest, AddsStarsCharacterEquipmentAndTalents)
{
    const BonusCase& c = GetParam();
    WeaponItem item;
    item.id = 1;
    item.isGun = !c.isKnife;
    item.isKnife = c.isKnife;
    // Amounts for the second, third and fourth star, each added to those before. The fractions are
    // dropped for whole-number stats: 24.7 adds 24 and 4.9 adds 4. The third amount reached, 24.7,
    // goes to the ammunition of a gun but to the damage of a knife.
    item.updateAddPro = {0.03f, 24.7f, 4.9f};
    WeaponManager catalogue({item});
    catalogue.weapons[0].stars = c.stars;
    CharacterItem character;
    character.fireRate = 0.05f;
    character.bullet = 10;
    character.power = 5;
    CharacterManager characters(c.withCharacter ? std::vector<CharacterItem>{character} : std::vector<CharacterItem>{});
    // An index of -1 stands for no chosen character and goes with the empty character list.
    ArchiveData::GetInstance().SetFirstCharacterIndex(c.withCharacter ? 0 : -1);
    // All four talents are written in every case, the locked ones too, so no value from an earlier
    // case remains.
    SetTalent(5, c.ammoTalent);
    SetTalent(10, c.damageTalent);
    SetTalent(7, c.fireRateTalent);
    SetTalent(6, c.zoomTalent);

    WeaponBehavior& made = MakeWeapon(c.number, [](WeaponBehavior& w) {
        w.fireRate = 0.2f;
        w.ammo = 100;
        w.maxAmmo = 200;
        w.damage = 20;
    });

    EXPECT_NEAR(made.fireRate, c.fireRate, 1e-5f);
    EXPECT_EQ(made.ammo, c.ammo);
    EXPECT_EQ(made.maxAmmo, c.maxAmmo);
    EXPECT_EQ(made.damage, c.damage);
    EXPECT_NEAR(made.zoomFOV, c.zoomFOV, 1e-4f);
}

// Talent values are ten-thousandths: 1500 on 100 rounds gives 115, 5000 halves the fireRate to
// 0.1, and 1000 takes the zoom from 55 to 49.5. They apply after the additions. In the last row
// the ammunition is (100 + 24 + 10) x 1.1 = 147.4, cut to 147, and the damage (20 + 4 + 5) x 1.1 =
// 31.9, cut to 31. maxAmmo takes only the additions, 200 + 34 = 234. The first row sets every
// bonus, but weapon 0 takes none.
INSTANTIATE_TEST_SUITE_P(
    Bonuses, WeaponBonusTest,
    ::testing::Values(
        BonusCase{"BareHandsGetNothing", 0, 4, false, true, 1500, 2500, 5000, 1000, 0.2f, 100, 200, 20, 55.0f},
        BonusCase{"OneStarAddsNothing", 1, 1, false, false, 0, 0, 0, 0, 0.2f, 100, 200, 20, 55.0f},
        BonusCase{"TwoStarsOnlyRate", 1, 2, false, false, 0, 0, 0, 0, 0.17f, 100, 200, 20, 55.0f},
        BonusCase{"ThreeStarGunMagazine", 1, 3, false, false, 0, 0, 0, 0, 0.17f, 124, 224, 20, 55.0f},
        BonusCase{"FourStarGunDamage", 1, 4, false, false, 0, 0, 0, 0, 0.17f, 124, 224, 24, 55.0f},
        BonusCase{"ThreeStarKnifeDamage", 1, 3, true, false, 0, 0, 0, 0, 0.17f, 100, 200, 44, 55.0f},
        BonusCase{"FourStarKnifeBothDamages", 1, 4, true, false, 0, 0, 0, 0, 0.17f, 100, 200, 48, 55.0f},
        BonusCase{"Character", 1, 1, false, true, 0, 0, 0, 0, 0.15f, 110, 210, 25, 55.0f},
        // 100 x 1.15 must give 115, not the 114 of a single-precision product.
        BonusCase{"TalentsAfterTheRest", 1, 1, false, false, 1500, 2500, 5000, 1000, 0.1f, 115, 200, 25, 49.5f},
        BonusCase{"TalentsScaleTheBonusedValues", 1, 4, false, true, 1000, 1000, 0, 0, 0.12f, 147, 234, 31, 55.0f}),
    [](const ::testing::TestParamInfo<BonusCase>& param) { return std::string(param.param.name); });

TEST_F(WeaponTest, EquipmentAddsItsBonusesPerPiece)
{
    const std::filesystem::path previousRoot = engine::Resources::root();
    engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
    equip::init();
    ASSERT_GE(equip::Equips().size(), 2u);
    // Two different levels, so that mixing up the pieces or their levels would change the sums.
    equip::Equips()[0].Level = 3;
    equip::Equips()[1].Level = 7;
    int bullets = 0;
    int damageAdd = 0;
    float speed = 0.0f;
    for (std::size_t i = 0; i < equip::Equips().size(); ++i) {
        const int level = equip::Equips()[i].Level;
        // Each piece is cut to a whole number before it is added, as cutting only the total could
        // give a larger sum: 1.6 + 1.6 counts as 2, not 3.
        bullets += static_cast<int>(EquipUIData::GetBulletAdd(i, level));
        damageAdd += static_cast<int>(EquipUIData::GetDamageAdd(i, level));
        speed += EquipUIData::GetSpeedAdd(i, level);
    }

    WeaponBehavior& made = MakeWeapon(1, [](WeaponBehavior& w) {
        w.fireRate = 0.3f;
        w.ammo = 100;
        w.maxAmmo = 200;
        w.damage = 20;
    });
    EXPECT_EQ(made.ammo, 100 + bullets);
    EXPECT_EQ(made.maxAmmo, 200 + bullets);
    EXPECT_EQ(made.damage, 20 + damageAdd);
    EXPECT_NEAR(made.fireRate, 0.3f - speed, 1e-5f);
    // The list is shared between tests, so it is emptied to keep these bonuses off weapons made
    // later.
    equip::Equips().clear();
    engine::Resources::SetRoot(previousRoot);
}

TEST_F(WeaponTest, FiresOnlyWhileTheMatchIsInGame)
{
    MakeWeapon(1, [](WeaponBehavior& w) { w.fireRate = 0.1f; });
    Settle();
    auto* solo = engine::GameObject::Create("Solo")->AddComponent<GameControllerNormalMode>();
    auto* battle = engine::GameObject::Create("Battle")->AddComponent<GameController>();
    // The solo controller opens its match when it starts; the cases set the state after that.
    runtime.Tick();
    struct Case {
        GameStatu solo;
        GameStatu battle;
        bool fires;
    };
    // Both controllers are present, and either one being out of the game is enough to hold the
    // fire. Only the last case has both in game.
    for (const Case& c : {Case{GameStatu::PENDING, GameStatu::INGAME, false}, Case{GameStatu::INGAME, GameStatu::PAUSED, false},
                          Case{GameStatu::INGAME, GameStatu::INGAME, true}}) {
        solo->curStatu = c.solo;
        battle->curStatu = c.battle;
        EXPECT_EQ(ShotsWhileHeld(0.3f) > 0, c.fires);
        runtime.RunFor(0.3f);
    }
}

TEST_F(WeaponTest, BonusesNeverMakeAWeaponFireEveryFrame)
{
    WeaponItem item;
    item.id = 1;
    // With two stars the 0.06 s interval would become 0.06 - 0.5 = -0.44 s, so the lower limit has
    // to step in.
    item.updateAddPro = {0.5f, 0.0f, 0.0f};
    WeaponManager catalogue({item});
    catalogue.weapons[0].stars = 2;
    HoldAudioClock(true);
    WeaponBehavior& made = MakeWeapon(1, [](WeaponBehavior& w) {
        w.fireRate = 0.06f;
        // Enough rounds for the whole second, so no reload lowers the count.
        w.bulletsPerClip = w.bulletsToReload = w.bulletsLeft = 200;
    });
    EXPECT_FLOAT_EQ(made.fireRate, WeaponBehavior::kMinimumFireRate);
    Settle();
    const int shots = ShotsWhileHeld(1.0f);
    // 21 shots in one second span 20 intervals, which makes 0.05 s the shortest average interval
    // accepted.
    EXPECT_LE(shots, 21);
    EXPECT_LT(shots, 60);
}

TEST_F(WeaponTest, BadAuthoredValuesAreReportedAndHeld)
{
    struct Case {
        const char* field;
        void (*author)(WeaponBehavior&);
        bool (*held)(const WeaponBehavior&);
    };
    // Each row names the field the log message must mention, a lambda that sets a bad value and
    // one that tests the corrected value. The lambdas capture nothing, which is what lets them
    // convert to plain function pointers.
    const Case cases[] = {
        {"'fireRate'", [](WeaponBehavior& w) { w.fireRate = -1.0f; },
         [](const WeaponBehavior& w) { return w.fireRate == WeaponBehavior::kMinimumFireRate; }},
        {"'bulletsLeft'", [](WeaponBehavior& w) { w.bulletsLeft = 99; }, [](const WeaponBehavior& w) { return w.bulletsLeft == 30; }},
        {"'ammo'", [](WeaponBehavior& w) { w.ammo = 5000; }, [](const WeaponBehavior& w) { return w.ammo == 999; }},
        {"'burstShots'", [](WeaponBehavior& w) { w.burstShots = 0; }, [](const WeaponBehavior& w) { return w.burstShots == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A new capture for each case, so a message from an earlier one cannot satisfy the checks.
        engine::LogCapture log;
        // Weapon 0 takes no bonuses, so the value checked is the corrected one and nothing added
        // to it.
        MakeWeapon(0, c.author);
        EXPECT_TRUE(log.Contains(c.field));
        EXPECT_TRUE(log.Contains("'Weapon'"));
        EXPECT_TRUE(c.held(*weapon));
        weapon->gameObject().SetActive(false);
    }
}

// Shots of an automatic weapon held for two seconds follow a grid of fireRate on either clock.
struct RateCase {
    const char* name;
    float fireRate;
    bool audioRuns;
    bool expectAudioClock;
};

class WeaponRateTest : public WeaponTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(WeaponRateTest, AutomaticFireKeepsTheRate)
{
    const RateCase& c = GetParam();
    HoldAudioClock(!c.audioRuns);
    MakeWeapon(1, [&](WeaponBehavior& w) {
        w.fireRate = c.fireRate;
        // 100 rounds outlast the roughly 20 shots of the fastest case, so no reload breaks the
        // rhythm.
        w.bulletsPerClip = w.bulletsToReload = w.bulletsLeft = 100;
        w.useWeaponKick = false;
    });
    Settle();
    const int shots = ShotsWhileHeld(2.0f);
    // At 0.1 s this is 20, accepting 19 to 22 shots; at 0.35 s it is 2 / 0.35 = 5.7, cut to 5,
    // accepting 4 to 7. The margin covers the shot at the very start and the rounding of shots to
    // frames.
    const int expected = static_cast<int>(2.0f / c.fireRate);
    EXPECT_GE(shots, expected - 1);
    EXPECT_LE(shots, expected + 2);
    EXPECT_EQ(weapon->audioDisabled, !c.expectAudioClock);
    // Game-time shots sound at once; audio-clock shots are placed on the alternating sources.
    EXPECT_EQ(sources[0]->isPlaying() || sources[2]->isPlaying(), c.expectAudioClock);
}

// The audio clock is used only when it runs and the weapon is fast. The 0.35 s weapon stays on
// game time although the clock is running.
INSTANTIATE_TEST_SUITE_P(Clocks, WeaponRateTest,
                         ::testing::Values(RateCase{"FastOnAudioClock", 0.1f, true, true},
                                           RateCase{"FastOnGameTimeWhenAudioStands", 0.1f, false, false},
                                           RateCase{"SlowAlwaysOnGameTime", 0.35f, true, false}),
                         [](const ::testing::TestParamInfo<RateCase>& param) { return std::string(param.param.name); });

TEST_F(WeaponTest, GameTimeShotSoundsAtOnceInsteadOfBeingScheduled)
{
    HoldAudioClock(true);
    MakeWeapon(1, [](WeaponBehavior& w) { w.fireRate = 0.1f; });
    Settle();
    HoldFire(true);
    runtime.Tick();
    runtime.Tick();
    ASSERT_TRUE(weapon->shooting);
    EXPECT_TRUE(weapon->audioDisabled);
    // The alternating sources stay idle: nothing waits for an audio time that is a game time.
    EXPECT_FALSE(sources[0]->isPlaying());
    EXPECT_FALSE(sources[2]->isPlaying());
}

TEST_F(WeaponTest, AudioClockFallsBackToGameTimeOnceWhenTheClockStops)
{
    MakeWeapon(1, [](WeaponBehavior& w) { w.fireRate = 0.1f; });
    Settle();
    ShotsWhileHeld(0.5f);
    // Confirms that the weapon was on the audio clock before it stops; otherwise the fallback
    // below would prove nothing.
    ASSERT_FALSE(weapon->audioDisabled);
    HoldAudioClock(true);
    runtime.RunFor(2.5f); // the resting trigger samples the clock every 2 s
    const int shots = ShotsWhileHeld(1.0f);
    EXPECT_TRUE(weapon->audioDisabled);
    EXPECT_GE(shots, 9);
    EXPECT_LE(shots, 11);
}

TEST_F(WeaponTest, BurstFiresItsCountPerPressOnly)
{
    MakeWeapon(1, [](WeaponBehavior& w) {
        w.fireRate = 0.1f;
        w.burstFire = true;
        w.burstShots = 3;
    });
    Settle();
    // 1.5 s would have room for about 15 shots at this rate, so a count of 3 shows that holding
    // the trigger does not start another burst.
    EXPECT_EQ(ShotsWhileHeld(1.5f), 3);
    runtime.RunFor(0.3f);
    // A tap shorter than the burst still completes it.
    HoldFire(true);
    runtime.Tick();
    HoldFire(false);
    int shots = 0;
    // Read after the tick that fired the first shot of the burst, so the loop counts only the
    // later ones and the check below adds 1.
    float last = weapon->shootStartTime;
    for (int i = 0; i < 60; ++i) {
        runtime.Tick();
        if (weapon->shootStartTime != last) {
            ++shots;
            last = weapon->shootStartTime;
        }
    }
    EXPECT_EQ(shots + 1, 3);
    // Two bursts of 3 from a full clip of 30.
    EXPECT_EQ(weapon->bulletsLeft, 24);
}

TEST_F(WeaponTest, SemiAutomaticFiresOncePerPressUnlessAutoShootIsOn)
{
    MakeWeapon(1, [](WeaponBehavior& w) {
        w.fireRate = 0.2f;
        w.semiAuto = true;
    });
    // The setting lives in the shared archive, so it is written here instead of relying on what it
    // held before.
    ArchiveData::GetInstance().SetAutoShootIsOn(0);
    Settle();
    EXPECT_EQ(ShotsWhileHeld(1.0f), 1);
    // A tick with the trigger up, so that the next hold counts as a new press.
    runtime.Tick();
    EXPECT_EQ(ShotsWhileHeld(1.0f), 1);
    ArchiveData::GetInstance().SetAutoShootIsOn(1);
    const int shots = ShotsWhileHeld(1.0f);
    // One second at 0.2 s per shot is about 5 shots, with one either way for the frame timing.
    EXPECT_GE(shots, 4);
    EXPECT_LE(shots, 6);
}

TEST_F(WeaponTest, FireModesCycleSemiBurstAutomaticWithAClickEach)
{
    MakeWeapon(1, [](WeaponBehavior& w) {
        w.fireModeSelectable = true;
        w.burstAndAuto = true;
        w.semiAuto = true;
    });
    Settle();
    struct Mode {
        bool semiAuto;
        bool burstFire;
    };
    // The weapon starts semi-automatic, so the first press leads to burst, then automatic, then
    // back to semi-automatic. The fourth press shows that the cycle repeats.
    const Mode expected[] = {{false, true}, {false, false}, {true, false}, {false, true}};
    for (const Mode& mode : expected) {
        input->fireModePress = true;
        // Silenced before the tick, so a playing source afterwards means this press made the
        // click.
        sources[1]->Stop();
        runtime.Tick();
        input->fireModePress = false;
        EXPECT_EQ(weapon->semiAuto, mode.semiAuto);
        EXPECT_EQ(weapon->burstFire, mode.burstFire);
        EXPECT_TRUE(sources[1]->isPlaying()); // the click
        runtime.Tick();
    }
}

TEST_F(WeaponTest, FireModeTogglesWithoutBurstAndAuto)
{
    MakeWeapon(1, [](WeaponBehavior& w) { w.fireModeSelectable = true; });
    Settle();
    // The weapon starts automatic, so the first press turns semi-automatic on.
    for (bool semi : {true, false, true}) {
        input->fireModePress = true;
        runtime.Tick();
        input->fireModePress = false;
        runtime.Tick();
        EXPECT_EQ(weapon->semiAuto, semi);
        EXPECT_FALSE(weapon->burstFire);
    }
}

TEST_F(WeaponTest, FireModeSwitchWaitsForTheWeaponAnimationWhenThereIsOne)
{
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorController::Layer layer;
    layer.name = "Base";
    engine::AnimatorController::State idle;
    idle.name = "Idle";
    idle.length = 1.0f;
    layer.states.push_back(idle);
    controller->layers.push_back(layer);
    engine::Animator* animator = nullptr;
    MakeWeapon(1, [&](WeaponBehavior& w) {
        w.fireModeSelectable = true;
        animator = w.gameObject().AddComponent<engine::Animator>();
        animator->SetController(controller);
    });
    Settle();
    const bool semiBefore = weapon->semiAuto;
    // The state is 1 s long, so the animation passes 65 % about 0.65 s from here. The press comes
    // at 0.3 s, and the second check falls at about 0.8 s.
    animator->Play("Idle", 0, 0.0f);
    runtime.RunFor(0.3f);
    input->fireModePress = true;
    runtime.Tick();
    EXPECT_EQ(weapon->semiAuto, semiBefore); // the animation has not reached 65 % yet
    // The press stays raised during the wait. It has to count once, since a second switch would
    // bring the old mode back.
    runtime.RunFor(0.5f);
    EXPECT_NE(weapon->semiAuto, semiBefore);
    input->fireModePress = false;
}

// Each press that cannot fire gives one click and no shot, until the trigger is let go.
struct ClickCase {
    const char* name;
    int bulletsLeft;
    int ammo;
    bool underWater;
};

class WeaponClickTest : public WeaponTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(WeaponClickTest, OneClickPerPressAndNoShot)
{
    const ClickCase& c = GetParam();
    MakeWeapon(1, [&](WeaponBehavior& w) {
        w.bulletsLeft = c.bulletsLeft;
        w.ammo = c.ammo;
    });
    walker->holdingBreath = c.underWater;
    Settle();
    for (int press = 0; press < 2; ++press) {
        HoldFire(true);
        runtime.Tick();
        EXPECT_TRUE(sources[1]->isPlaying());
        // Despite its name, the flag is true while a refused press may still click. The click
        // clears it, which keeps a held trigger silent, and letting go sets it again.
        EXPECT_FALSE(weapon->cantFireState);
        sources[1]->Stop();
        runtime.RunFrames(10);
        EXPECT_FALSE(sources[1]->isPlaying()); // held: no second click
        HoldFire(false);
        runtime.RunFrames(2);
        EXPECT_TRUE(weapon->cantFireState);
    }
    EXPECT_EQ(weapon->bulletsLeft, c.bulletsLeft);
    EXPECT_FALSE(weapon->shooting);
}

INSTANTIATE_TEST_SUITE_P(Refusals, WeaponClickTest,
                         ::testing::Values(ClickCase{"EmptyMagazineAndReserve", 0, 0, false},
                                           ClickCase{"HeadUnderWater", 30, 90, true}),
                         [](const ::testing::TestParamInfo<ClickCase>& param) { return std::string(param.param.name); });

// The flash fades by muzzleFlashReduction a second (2 for pellets, 3.5 semi-automatic, else 6.5)
// and the light, lit at 8, fades by 100 a second once muzzleLightDelay has passed.
TEST_F(WeaponTest, MuzzleFlashAndLightFadeAfterEachShot)
{
    struct Case {
        bool semiAuto;
        int pellets;
        float reduction;
    };
    // The last row is semi-automatic and has 8 pellets, and still expects 2: the pellet count
    // takes precedence over the fire mode.
    for (const Case& c : {Case{false, 1, 6.5f}, Case{true, 1, 3.5f}, Case{true, 8, 2.0f}}) {
        engine::GameObject* flashObject = engine::GameObject::Create("Flash", &pivot->transform());
        auto* flash = flashObject->AddComponent<engine::MeshRenderer>();
        flash->sharedMaterials.push_back(std::make_shared<engine::Material>());
        auto* light = flashObject->AddComponent<engine::Light>();
        MakeWeapon(1, [&](WeaponBehavior& w) {
            w.semiAuto = c.semiAuto;
            w.projectileCount = c.pellets;
            w.muzzleFlash = flash;
            w.muzzleLightComponent = light;
        });
        EXPECT_FALSE(flash->enabled());
        EXPECT_EQ(weapon->muzzleFlashReduction, c.reduction);
        Settle();
        ASSERT_EQ(ShotsWhileHeld(kFrame), 1);
        EXPECT_TRUE(flash->enabled());
        EXPECT_TRUE(light->enabled());
        const float alpha = weapon->muzzleFlashColor.a;
        // The frame that fired may already have faded the flash once. Adding that step back gives
        // the alpha it started with, which has to be at least 0.4.
        EXPECT_GE(alpha + c.reduction * kFrame, 0.4f);
        EXPECT_LE(alpha, 0.5f);
        // The time the remaining alpha needs to reach zero, such as 0.5 / 6.5 = 0.077 s, plus two
        // frames.
        runtime.RunFor(alpha / c.reduction + 2 * kFrame);
        EXPECT_FALSE(flash->enabled());
        // The light needs 0.1 s of delay and 8 / 100 = 0.08 s of fading, less the time already run
        // for the flash. A pellet flash can take up to 0.5 / 2 = 0.25 s and outlast the light, so
        // the remainder is kept from going negative.
        runtime.RunFor(std::max(0.0f, 0.1f + 0.08f + 2 * kFrame - alpha / c.reduction));
        EXPECT_FALSE(light->enabled());
        weapon->gameObject().SetActive(false);
        flashObject->SetActive(false);
    }
}

} // namespace
} // namespace game::testing
