/*
 * Drives a weapon through what happens around its shots: magazine and shell reloads, sprinting,
 * readying, view climb, charged launches, the flashlight, the backstab roll and shading. A test
 * builds its weapon with MakeWeapon, usually lets it settle, sets buttons or walker state and
 * advances the runtime, then reads the weapon's public fields. Order matters, since a tick sees
 * only the input that is set while it runs. Tests that make several weapons switch the old one off
 * before building the next, because it stays in the scene.
 */
#include "WeaponScene.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/SphereCollider.h"
#include "game/effects/GrenadeObject.h"
#include "game/effects/PelObjectPool.h"

#include <cmath>

namespace game::testing {
namespace {

class WeaponCycleTest : public WeaponTest {
protected:
    // Holds the button for exactly one tick. That tick already handles the press, so on return an
    // accepted reload has begun and a shell weapon has its first shell in.
    void PressReload()
    {
        engine::InputFeed::SetButton(InputControl::kReloadButton, true);
        runtime.Tick();
        engine::InputFeed::SetButton(InputControl::kReloadButton, false);
    }

    // Writes the walker's state directly instead of feeding input, so it needs a live walker and
    // shows its effect from the next tick.
    void Sprint(bool on)
    {
        walker->sprintActive = on;
        walker->moving = on;
        walker->inputY = on ? 1.0f : 0.0f;
    }

    // Runs until `seconds` have passed since the current reload step began.
    void RunIntoReload(float seconds)
    {
        while (engine::Time::time() - weapon->reloadStartTime < seconds) runtime.Tick();
    }

    // Builds a weapon that loads one shell per 0.52 s step into a clip of 8. A full reload
    // therefore takes the smaller of 8 - left and reserve as its number of shells.
    WeaponBehavior& MakeShotgun(int left, int reserve)
    {
        return MakeWeapon(3, [&](WeaponBehavior& w) {
            w.bulletsPerClip = 8;
            w.bulletsToReload = 1;
            w.bulletsLeft = left;
            w.ammo = reserve;
            w.reloadTime = 0.52f;
            w.fireRate = 0.9f;
        });
    }
};

TEST_F(WeaponCycleTest, MagazineReloadMovesWhatTheReserveHolds)
{
    struct Case {
        int left;
        int reserve;
        int leftAfter;
        int reserveAfter;
    };
    // A reload moves the smaller of the free room and the reserve. With 4 in a clip of 30 there is
    // room for 26, so a reserve of 10 ends at 14 and 0, and one of 100 at 30 and 74. With 1
    // loaded, a reserve of 29 fits exactly.
    for (const Case& c : {Case{4, 10, 14, 0}, Case{4, 100, 30, 74}, Case{1, 29, 30, 0}}) {
        MakeWeapon(1, [&](WeaponBehavior& w) {
            w.bulletsLeft = c.left;
            w.ammo = c.reserve;
        });
        Settle();
        PressReload();
        EXPECT_TRUE(ironsights->reloading);
        runtime.RunFor(1.7f);
        EXPECT_EQ(weapon->bulletsLeft, c.left); // nothing moves before reloadTime
        // Together with the run above this brackets the end of the reload: later than 1.7 s after
        // the press, but no later than about 1.8 s.
        runtime.RunFor(0.1f);
        EXPECT_EQ(weapon->bulletsLeft, c.leftAfter);
        EXPECT_EQ(weapon->ammo, c.reserveAfter);
        EXPECT_FALSE(ironsights->reloading);
        weapon->gameObject().SetActive(false);
    }
}

TEST_F(WeaponCycleTest, ReloadHoldsFireWithoutAnAimingComponentOrWalker)
{
    // With both components gone the weapon has to hold its fire from its own state, so the checks
    // below ask IsReloading() instead of reading the ironsights flag.
    engine::Object::Destroy(ironsights);
    engine::Object::Destroy(walker);
    runtime.Tick();
    MakeWeapon(1, [](WeaponBehavior& w) {
        w.bulletsLeft = 4;
        w.ammo = 50;
    });
    Settle();
    PressReload();
    EXPECT_TRUE(weapon->IsReloading());
    EXPECT_EQ(ShotsWhileHeld(0.5f), 0);
    // The 0.5 s of held fire and this 1.3 s add up to 1.8 s, by which time the magazine reload is
    // complete.
    runtime.RunFor(1.3f);
    EXPECT_FALSE(weapon->IsReloading());
    EXPECT_EQ(weapon->bulletsLeft, 30);
}

TEST_F(WeaponCycleTest, EmptyReserveRefusesTheReload)
{
    MakeWeapon(1, [](WeaponBehavior& w) {
        w.bulletsLeft = 3;
        w.ammo = 0;
    });
    Settle();
    PressReload();
    EXPECT_FALSE(ironsights->reloading);
    // Checked besides the flag, so a routine that started without raising it would fail too.
    EXPECT_FALSE(weapon->IsRoutineRunning("Reload"));
}

TEST_F(WeaponCycleTest, ShellsGoInOneByOneAndTheLastEndsTheReload)
{
    struct Case {
        int reserve;
        int shells;
        int leftAfter;
    };
    // From 5 of 8 there is room for 3 shells. A reserve of 2 runs out first and ends the reload at
    // 7; a reserve of 10 ends it at 8 after 3 shells.
    for (const Case& c : {Case{2, 2, 7}, Case{10, 3, 8}}) {
        MakeShotgun(5, c.reserve);
        Settle();
        PressReload();
        const float start = engine::Time::time();
        EXPECT_EQ(weapon->bulletsLeft, 6); // the first shell goes in at once
        std::vector<float> shellTimes{0.0f};
        int left = 6;
        // The last shell is due at 1.04 s, so watching for 3 s also catches a shell too many.
        while (engine::Time::time() < start + 3.0f) {
            runtime.Tick();
            if (weapon->bulletsLeft != left) {
                left = weapon->bulletsLeft;
                shellTimes.push_back(engine::Time::time() - start);
            }
        }
        ASSERT_EQ(static_cast<int>(shellTimes.size()), c.shells);
        // Shell i is due i steps after the press, at 0, 0.52 and 1.04 s. The slack of two frames
        // is there because a change shows only at a tick.
        for (int i = 1; i < c.shells; ++i) EXPECT_NEAR(shellTimes[static_cast<std::size_t>(i)], 0.52f * static_cast<float>(i), 2 * kFrame);
        EXPECT_EQ(weapon->bulletsLeft, c.leftAfter);
        // The last shell ends it: no empty step follows with the reload flag raised again.
        EXPECT_FALSE(ironsights->reloading);
        EXPECT_FALSE(weapon->IsRoutineRunning("Reload"));
        EXPECT_EQ(weapon->reloadLastStartTime, start + shellTimes.back());
        weapon->gameObject().SetActive(false);
    }
}

TEST_F(WeaponCycleTest, ShellReloadSurvivesNoEmptyStepOnceFull)
{
    MakeShotgun(7, 10);
    Settle();
    PressReload();
    // One shell fills the clip from 7 to 8, so the reload has to end in the same tick that began
    // it. The reserve of 9 checked a second later shows that no further shell was taken.
    EXPECT_EQ(weapon->bulletsLeft, 8);
    EXPECT_FALSE(ironsights->reloading);
    runtime.RunFor(1.0f);
    EXPECT_FALSE(ironsights->reloading);
    EXPECT_EQ(weapon->ammo, 9);
}

TEST_F(WeaponCycleTest, FiringDuringAShellReloadWaitsForTwoShellsAndThenAbandonsIt)
{
    MakeShotgun(0, 10);
    Settle();
    PressReload();
    EXPECT_EQ(weapon->bulletsLeft, 1);
    HoldFire(true);
    // Ends before the second shell, which is due 0.52 s after the press.
    runtime.RunFor(0.3f);
    EXPECT_EQ(weapon->bulletsLeft, 1); // one shell is not enough to shoot from
    EXPECT_TRUE(ironsights->reloading);
    // This reaches about 1.1 s after the press: the second shell goes in at 0.52 s and the shot is
    // free at 1.04 s. With a fireRate of 0.9 s there is time for just one shot.
    runtime.RunFor(0.8f); // the second shell, then reloadTime more
    HoldFire(false);
    EXPECT_FALSE(ironsights->reloading);
    EXPECT_FALSE(weapon->IsRoutineRunning("Reload"));
    EXPECT_EQ(weapon->bulletsReloaded, 0);
    // Loading only moves shells from the reserve to the clip, so the sum drops by the one shot
    // fired and by nothing else.
    EXPECT_EQ(weapon->bulletsLeft + weapon->ammo, 10 - 1);
}

TEST_F(WeaponCycleTest, SprintingDuringAMagazineReload)
{
    struct Case {
        float sprintAt;
        int leftAfter;
        int reserveAfter;
    };
    // Either sprint ends the reload, but how far it had got decides the ammunition. At 1.0 s the
    // magazine still fills, taking 26 rounds and leaving 90 - 26 = 64; at 0.5 s nothing moves.
    for (const Case& c : {Case{1.0f, 30, 64}, Case{0.5f, 4, 90}}) {
        MakeWeapon(1, [](WeaponBehavior& w) {
            w.bulletsLeft = 4;
            w.ammo = 90;
        });
        Settle();
        PressReload();
        RunIntoReload(c.sprintAt);
        Sprint(true);
        runtime.Tick();
        EXPECT_FALSE(ironsights->reloading);
        EXPECT_EQ(weapon->bulletsLeft, c.leftAfter);
        EXPECT_EQ(weapon->ammo, c.reserveAfter);
        // Longer than a whole reload, so a routine left running would show up as a changed count.
        runtime.RunFor(2.0f);
        EXPECT_EQ(weapon->bulletsLeft, c.leftAfter); // nothing more arrives later
        Sprint(false);
        weapon->gameObject().SetActive(false);
    }
}

TEST_F(WeaponCycleTest, SprintingWithoutAReloadLeavesTheMagazineAlone)
{
    MakeWeapon(1, [](WeaponBehavior& w) {
        w.bulletsLeft = 10;
        w.ammo = 90;
    });
    Settle();
    Sprint(true);
    runtime.RunFor(1.0f);
    EXPECT_EQ(weapon->bulletsLeft, 10);
    EXPECT_EQ(weapon->ammo, 90);
    EXPECT_FALSE(weapon->canShoot);
    EXPECT_EQ(ShotsWhileHeld(0.1f), 0);
}

TEST_F(WeaponCycleTest, ShotsWaitForTheRecoveryAfterASprint)
{
    MakeWeapon(1, [](WeaponBehavior& w) { w.fireRate = 0.1f; });
    Settle();
    Sprint(true);
    runtime.RunFor(0.5f);
    Sprint(false);
    runtime.Tick();
    // The tick above is the first without the sprint, so the recovery is timed from here.
    const float ready = engine::Time::time();
    HoldFire(true);
    while (weapon->shootStartTime < ready) runtime.Tick();
    EXPECT_NEAR(weapon->shootStartTime - ready, weapon->recoveryTimeAmt, 2 * kFrame);
}

TEST_F(WeaponCycleTest, EmptyMagazineReloadsByItselfUnlessSprinting)
{
    MakeWeapon(1, [](WeaponBehavior& w) {
        w.bulletsLeft = 1;
        w.ammo = 50;
        w.fireRate = 0.2f;
    });
    Settle();
    // Two frames are enough to fire the single round and empty the clip.
    ShotsWhileHeld(2 * kFrame);
    ASSERT_EQ(weapon->bulletsLeft, 0);
    runtime.RunFor(0.1f);
    EXPECT_FALSE(ironsights->reloading); // not before fireRate has passed
    // Now about 0.3 s after the shot, past the fireRate of 0.2 s. No reload key was pressed, so
    // the weapon started this by itself.
    runtime.RunFor(0.2f);
    EXPECT_TRUE(ironsights->reloading);

    weapon->gameObject().SetActive(false);
    MakeWeapon(1, [](WeaponBehavior& w) {
        w.bulletsLeft = 0;
        w.ammo = 50;
    });
    Settle();
    Sprint(true);
    runtime.RunFor(1.0f);
    EXPECT_FALSE(ironsights->reloading);
}

TEST_F(WeaponCycleTest, ReadyingHoldsShotsForTheReadyTime)
{
    MakeWeapon(1, [](WeaponBehavior& w) { w.readyTime = 0.6f; });
    Settle();
    // The flag is up only during the call, so the weapon is readied as in a switch, while the
    // ticks that follow run with switching over.
    inventory->switching = true;
    weapon->InitializeWeapon();
    inventory->switching = false;
    const float readied = engine::Time::time();
    HoldFire(true);
    while (weapon->shootStartTime < readied) runtime.Tick();
    EXPECT_NEAR(weapon->shootStartTime - readied, 0.6f, 2 * kFrame);
}

// View climb under sustained fire: each shot adds d / 6 x up x 0.125 x viewClimbUp with up drawn
// from [1.5, 2] x kickUp x 1.75, where d = 1.2 up to the allowance and then
// (shots - allowance + 1) ^ (1.2 / viewKickIncrease).
TEST_F(WeaponCycleTest, ViewClimbGrowsPastTheShotAllowance)
{
    MakeWeapon(1, [](WeaponBehavior& w) {
        w.fireRate = 0.1f;
        w.useViewClimb = true;
        w.useRecoilIncrease = true;
        w.shotsBeforeRecoil = 4;
        w.viewKickIncrease = 1.75f;
        w.kickUp = 1.0f;
        w.viewClimbUp = 1.0f;
    });
    Settle();
    HoldFire(true);
    float previous = look->recoilY;
    int shots = 0;
    float lastShot = weapon->shootStartTime;
    while (shots < 12) {
        runtime.Tick();
        // shootStartTime changes only with a shot. Skipped ticks leave `previous` at its value
        // from the last shot, so `added` covers the whole interval between two shots.
        if (weapon->shootStartTime == lastShot) continue;
        lastShot = weapon->shootStartTime;
        ++shots;
        const int fired = weapon->bulletsJustFired;
        ASSERT_EQ(fired, shots);
        // Up to shot 4, d is 1.2 and the climb lies between 0.0656 and 0.0875. Shot 5 gives 2 ^
        // 0.686 = 1.61 and a range of 0.0880 to 0.1173, so even its lowest draw tops the highest
        // one within the allowance.
        const float d = fired > 4 ? std::pow(static_cast<float>(fired - 4 + 1), 1.2f / 1.75f) : 1.2f;
        const float added = look->recoilY - previous;
        const float perUp = d / 6.0f * 0.125f;
        EXPECT_GE(added, perUp * 1.5f * 1.75f - 1e-5f) << "shot " << fired;
        EXPECT_LE(added, perUp * 2.0f * 1.75f + 1e-5f) << "shot " << fired;
        previous = look->recoilY;
    }
}

TEST_F(WeaponCycleTest, SustainedFireCountResetsAfterAPause)
{
    MakeWeapon(1, [](WeaponBehavior& w) { w.fireRate = 0.1f; });
    Settle();
    ShotsWhileHeld(0.5f);
    EXPECT_GT(weapon->bulletsJustFired, 3);
    runtime.RunFor(0.35f);
    EXPECT_EQ(weapon->bulletsJustFired, 0);
    EXPECT_FALSE(weapon->shooting);
}

TEST_F(WeaponCycleTest, PullAndReleaseLaunchesWithThePullStrength)
{
    engine::GameObject* round = engine::GameObject::Create("Round");
    round->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
    round->AddComponent<engine::Rigidbody>();
    round->AddComponent<GrenadeObject>();
    round->SetActive(false);
    auto* pool = engine::GameObject::Create("Pool")->AddComponent<PelObjectPool>();
    // projectilePoolIndex selects the registry slot, so the list has to reach index 18. Only that
    // slot is filled.
    pool->objRegistry.resize(19);
    pool->objRegistry[18].poolObject = round;
    pool->objRegistry[18].poolSize = 2;
    MakeWeapon(4, [](WeaponBehavior& w) {
        w.fireOnRelease = true;
        w.doReload = false;
        w.ammo = 3;
        w.fireRate = 0.5f;
        w.maxHoldTime = 3.0f;
        w.projectilePoolIndex = 18;
        w.projectileForce = 20.0f;
        w.pullProjectileForce = true;
        w.minimumProjForce = 1.5f;
    });
    Settle();
    HoldFire(true);
    runtime.RunFor(1.5f);
    // 1.5 s of the 3 s maxHoldTime is half a pull. The ammunition stays at 3 because the round is
    // spent on release, not on the press.
    EXPECT_NEAR(weapon->fireHoldMult, 0.5f, 0.02f);
    EXPECT_EQ(weapon->ammo, 3);
    HoldFire(false);
    runtime.RunFor(1.0f);
    EXPECT_EQ(weapon->ammo, 2);
    EXPECT_EQ(weapon->fireHoldMult, 0.0f);
    ASSERT_TRUE(weapon->projectile);
    EXPECT_TRUE(weapon->projectile->activeSelf());
    // The force is 20 x 0.5 + 1.5 = 11.5 and the fuse 2 x 0.5 + 0.2 = 1.2 s. Both tolerances carry
    // the 0.02 allowed on the pull through the formulas: 20 x 0.02 = 0.4 and 2 x 0.02 = 0.04.
    EXPECT_NEAR(weapon->projectileForceAmt, 20.0f * 0.5f + 1.5f, 0.4f);
    EXPECT_NEAR(weapon->projectile->GetComponent<GrenadeObject>()->fuseTimeAmt, 2.0f * 0.5f + 0.2f, 0.04f);
}

TEST_F(WeaponCycleTest, FlashlightTogglesLightsWithAClick)
{
    auto* lamp = engine::GameObject::Create("Lamp", &pivot->transform())->AddComponent<engine::Light>();
    MakeWeapon(1, [&](WeaponBehavior& w) {
        w.useLight = true;
        w.spot = lamp;
    });
    EXPECT_FALSE(lamp->enabled());
    for (bool on : {true, false}) {
        // Each press flips the light, so the flag is raised for a single tick.
        input->flashlightPress = true;
        runtime.Tick();
        input->flashlightPress = false;
        EXPECT_EQ(weapon->lightOn, on);
        EXPECT_EQ(lamp->enabled(), on);
        EXPECT_TRUE(sources[1]->isPlaying());
        // Stopped so that the next pass can only find it playing if a new click was started.
        sources[1]->Stop();
    }
}

TEST_F(WeaponCycleTest, WeaponRollsForABackstabOnceTheShotHasSettled)
{
    MakeWeapon(1, [](WeaponBehavior& w) { w.fireRate = 0.5f; });
    Settle();
    player->canBackstab = true;
    ShotsWhileHeld(kFrame);
    // Still inside the 0.5 s fireRate of the shot, so the roll target has to be zero.
    runtime.RunFor(0.3f);
    EXPECT_EQ(weapon->weapRollAmt, 0.0f);
    runtime.RunFor(1.0f);
    // The target takes backstabRoll as it is, while the smoothed value eases towards it; hence one
    // exact check and one with a tolerance.
    EXPECT_EQ(weapon->weapRollAmt, weapon->backstabRoll);
    EXPECT_NEAR(weapon->weapRollAmtSmoothed, weapon->backstabRoll, 0.5f);
}

TEST_F(WeaponCycleTest, WeaponDarkensUnderARoofAndBrightensInTheSun)
{
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform().SetPosition(glm::vec3(0.0f, 50.0f, 0.0f));
    inventory->sunLightObj = &sun->transform();
    inventory->shadeColor = engine::Color(0.4f, 0.4f, 0.4f, 1.0f);
    engine::GameObject* mesh = engine::GameObject::Create("Mesh", &pivot->transform());
    auto* body = mesh->AddComponent<engine::MeshRenderer>();
    body->sharedMaterials.push_back(std::make_shared<engine::Material>());
    MakeWeapon(1, [&](WeaponBehavior& w) {
        w.shadeWeapon = true;
        w.weaponMesh = mesh;
    });
    // A slab from y 4.75 to 5.25, between the weapon and the sun at y 50.
    engine::GameObject* roof = engine::GameObject::Create("Roof");
    roof->transform().SetPosition(glm::vec3(0.0f, 5.0f, 0.0f));
    roof->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(20.0f, 0.5f, 20.0f));
    // The collider was placed through its transform; the sync passes that position to physics
    // before the first tick looks for cover.
    engine::Physics::SyncTransforms();
    runtime.RunFor(2.0f);
    EXPECT_TRUE(weapon->shaded);
    EXPECT_NEAR(body->materials().front()->color().r, 0.4f, 0.01f);
    roof->SetActive(false);
    runtime.RunFor(2.0f);
    EXPECT_FALSE(weapon->shaded);
    EXPECT_EQ(body->materials().front()->color(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

} // namespace
} // namespace game::testing
