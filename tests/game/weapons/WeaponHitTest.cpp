/*
 * Fires real shots, pellet volleys and a quick melee at boxes placed ahead of the weapon and
 * checks what each target loses and which effects are asked for. The tests follow one path: make a
 * weapon, place targets and give them a body, let the scene settle, fire, then read hit points,
 * ammunition and the fixture's counters. One parameterised test crosses collision layers with
 * kinds of body. The others cover random damage rolls, pellet counts, water, melee, spread and
 * pooled damage numbers.
 */
#include "WeaponScene.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/effects/BreakableObject.h"
#include "game/effects/PelObjectPool.h"
#include "game/weapons/DamageNumber.h"
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/HealthScript.h"
#include "game/enemies/HitBox.h"
#include "game/enemies/LocationDamage.h"

namespace game::testing {
namespace {

enum class Body { HitBoxWithHealth, HitBoxWithoutHealth, Zombie, ZombieLimb, Breakable };

// One row of the layer and body table. The last three fields are separate expectations, since a
// shot can show an impact without damage, or give a hit marker with no loss that the test can
// read.
struct HitCase {
    const char* name;
    int layer;
    Body body;
    bool damaged;
    bool hitMarker;
    int impacts;
};

// AddBody fills in at most one of health, zombie and breakable, and Lost picks its record by which
// of them is set. The framework builds a new fixture for each row, so the pointers start out null
// every time.
class WeaponHitTest : public WeaponTest, public ::testing::WithParamInterface<HitCase> {
protected:
    // What the target lost from one shot, whichever health record it carries.
    float lost = 0.0f;
    HitBox* hitBox = nullptr;
    HealthScript* health = nullptr;
    CharacterDamage* zombie = nullptr;
    BreakableObject* breakable = nullptr;

    void AddBody(engine::GameObject& target, Body body)
    {
        switch (body) {
        case Body::HitBoxWithHealth: {
            health = target.AddComponent<HealthScript>();
            health->isGodMode = false;
            // Lost subtracts from this same 1000, so the two values have to change together.
            health->health = 1000.0f;
            health->shields = 0.0f;
            hitBox = target.AddComponent<HitBox>();
            hitBox->myScript = health;
            break;
        }
        case Body::HitBoxWithoutHealth:
            hitBox = target.AddComponent<HitBox>();
            // A hit box without a health script is a case of its own: its row expects no damage,
            // no marker and not even an impact.
            hitBox->myScript = nullptr;
            break;
        case Body::Zombie:
            zombie = target.AddComponent<CharacterDamage>();
            break;
        case Body::ZombieLimb:
            // No pointer is kept for a limb, so Lost returns 0 for it and the row's expected loss
            // is zero. What that row really tests is the hit marker and the impact.
            target.AddComponent<LocationDamage>();
            break;
        case Body::Breakable:
            breakable = target.AddComponent<BreakableObject>();
            break;
        }
    }

    // Works out the loss from known starting values instead of a stored reading. 1000 comes from
    // AddBody and 100 from the test body, while 150 relies on the hit points a new BreakableObject
    // starts with. A prop at 140 gives a loss of 10.
    float Lost() const
    {
        if (health) return 1000.0f - health->health;
        if (zombie) return 100.0f - zombie->hitPoints;
        if (breakable) return 150.0f - breakable->hitPoints;
        return 0.0f;
    }
};

TEST_P(WeaponHitTest, ResolvesByLayerAndBody)
{
    const HitCase& c = GetParam();
    MakeWeapon(1, [](WeaponBehavior& w) { w.damage = 10; });
    engine::BoxCollider* target = MakeTarget(c.layer);
    AddBody(target->gameObject(), c.body);
    // Sets the 100 that Lost counts from, since AddBody leaves a zombie's hit points at their
    // default.
    if (zombie) zombie->hitPoints = 100.0f;
    Settle();
    // Read after settling and just before the shot, so a difference at the end can be put down to
    // the shot alone.
    const float before = player->hitTime;

    EXPECT_EQ(ShotsWhileHeld(2 * kFrame), 1);

    const float loss = Lost();
    if (!c.damaged) {
        EXPECT_EQ(loss, 0.0f);
    } else if (c.layer == WeaponBehavior::kEnemyLayer) {
        // Damage to enemies is rolled up to 5 either way around the base, so a base of 10 has to
        // land between 5 and 15.
        EXPECT_GE(loss, 5.0f);
        EXPECT_LE(loss, 15.0f);
    } else {
        EXPECT_EQ(loss, 10.0f); // props take the exact damage, no roll
    }
    EXPECT_EQ(player->hitTime != before, c.hitMarker);
    EXPECT_EQ(effects->impacts, c.impacts);
}

// The rows repeat a body on different layers to show that the layer decides too: a breakable loses
// hit points on layers 1 and 0 but not on 9, and a zombie does on 13 but not on 4. The lambda
// turns each row's name into the test's name, so names must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Layers, WeaponHitTest,
    ::testing::Values(HitCase{"EnemyHitBox", 13, Body::HitBoxWithHealth, true, true, 1},
                      HitCase{"HitBoxWithoutHealthIsSkipped", 13, Body::HitBoxWithoutHealth, false, false, 0},
                      HitCase{"ZombieGivesTheHitMarker", 13, Body::Zombie, true, true, 1},
                      HitCase{"ZombieLimbGivesTheHitMarker", 13, Body::ZombieLimb, false, true, 1},
                      HitCase{"BreakableProp", 1, Body::Breakable, true, true, 1},
                      HitCase{"BreakableOnDefaultLayer", 0, Body::Breakable, true, true, 1},
                      HitCase{"OtherLayerOnlyShowsTheImpact", 9, Body::Breakable, false, false, 1},
                      HitCase{"EnemyBodyOnWrongLayer", 4, Body::Zombie, false, false, 1}),
    [](const ::testing::TestParamInfo<HitCase>& param) { return std::string(param.param.name); });

// With a base of 2 the roll runs from -3 to 7. Hit points must not rise on any frame, and at least
// one shot must leave them unchanged, which shows that a low roll was met and counted as nothing.
TEST_F(WeaponTest, RolledDamageNeverHeals)
{
    MakeWeapon(1, [](WeaponBehavior& w) {
        w.damage = 2;
        w.fireRate = 0.1f;
        w.bulletsPerClip = w.bulletsToReload = w.bulletsLeft = 100;
    });
    auto* zombie = MakeTarget(13)->gameObject().AddComponent<CharacterDamage>();
    // Far more than the test can use up: even a 7 point hit on each of the 240 frames would take
    // just 1680.
    zombie->hitPoints = 100000.0f;
    Settle();
    HoldFire(true);
    float previous = zombie->hitPoints;
    bool sawZeroRoll = false;
    for (int frame = 0; frame < 240; ++frame) {
        runtime.Tick();
        EXPECT_LE(zombie->hitPoints, previous);
        // The time check picks out frames on which a shot went off. Without it, any frame between
        // two shots would pass for a zero roll.
        if (weapon->shootStartTime == engine::Time::time() && zombie->hitPoints == previous) sawZeroRoll = true;
        previous = zombie->hitPoints;
    }
    EXPECT_TRUE(sawZeroRoll); // a roll of 2 - 5 .. 2 + 5 comes out below 0 about a third of the time
}

TEST_F(WeaponTest, ShotgunPelletsEachDamageButShowAtMostThreeFleshImpacts)
{
    MakeWeapon(1, [](WeaponBehavior& w) {
        w.damage = 10;
        w.projectileCount = 8;
        // Narrow enough for all the pellets to land: at 5 units it moves a pellet about 0.1
        // sideways, and the box reaches 2 units to each side.
        w.shotSpread = 0.02f;
    });
    engine::BoxCollider* target = MakeTarget(13, "Flesh");
    auto* health = target->gameObject().AddComponent<HealthScript>();
    health->isGodMode = false;
    health->health = 1000.0f;
    health->shields = 0.0f;
    target->gameObject().AddComponent<HitBox>()->myScript = health;
    Settle();
    EXPECT_EQ(ShotsWhileHeld(2 * kFrame), 1);
    // Each of the 8 pellets rolls its own 5 to 15, so the volley takes between 40 and 120 in
    // total.
    EXPECT_GE(1000.0f - health->health, 8 * 5.0f);
    EXPECT_LE(1000.0f - health->health, 8 * 15.0f);
    EXPECT_EQ(effects->impacts, 3);
    EXPECT_EQ(effects->marks, 0);
    // All 8 pellets count as hits although 3 impacts are shown, and the whole volley costs one
    // round, from 30 to 29.
    EXPECT_EQ(weapon->hitCount, 8);
    EXPECT_EQ(weapon->bulletsLeft, 29);
}

TEST_F(WeaponTest, WaterIsResolvedTwiceWithEffectsOnlyOnTheSurface)
{
    MakeWeapon(1, [](WeaponBehavior& w) { w.damage = 10; });
    MakeTarget(4, "Water", 3.0f);
    auto* floor = MakeTarget(1, "Untagged", 6.0f)->gameObject().AddComponent<BreakableObject>();
    Settle();
    EXPECT_EQ(ShotsWhileHeld(2 * kFrame), 1);
    // The shot goes on through the water at 3 units to the prop at 6, which takes the exact base
    // damage: 150 - 10 = 140. Two things are struck, yet a single impact is counted.
    EXPECT_EQ(floor->hitPoints, 140.0f);
    EXPECT_EQ(effects->impacts, 1);
}

TEST_F(WeaponTest, QuickMeleeOnAShotgunCastsOnceWithItsOwnDamage)
{
    MakeWeapon(1, [](WeaponBehavior& w) {
        w.projectileCount = 8;
        w.offhandMeleeAttack = true;
        w.offhandMeleeDamage = 100.0f;
        w.bulletsLeft = 5;
    });
    auto* prop = MakeTarget(1, "Untagged", 1.2f)->gameObject().AddComponent<BreakableObject>();
    Settle();
    // The press lasts for one tick and is then cleared, so a single swing starts.
    input->meleePress = true;
    runtime.Tick();
    input->meleePress = false;
    EXPECT_TRUE(weapon->meleeActive);
    runtime.RunFor(0.3f);
    // One cast of 100 leaves 50 of the prop's 150. A cast for each of the 8 pellets, or the
    // weapon's own damage, would give another figure.
    EXPECT_EQ(prop->hitPoints, 50.0f);
    EXPECT_EQ(weapon->bulletsLeft, 5);
}

TEST_F(WeaponTest, NoPelletsStillUsesAmmunitionAndKicks)
{
    MakeWeapon(1, [](WeaponBehavior& w) {
        // With no pellets nothing is cast, so the prop keeps its 150, while the round is still
        // spent and the view still kicks.
        w.projectileCount = 0;
        w.useViewClimb = true;
    });
    auto* prop = MakeTarget(1)->gameObject().AddComponent<BreakableObject>();
    Settle();
    EXPECT_EQ(ShotsWhileHeld(2 * kFrame), 1);
    EXPECT_EQ(weapon->bulletsLeft, 29);
    EXPECT_GT(look->recoilY, 0.0f);
    EXPECT_EQ(prop->hitPoints, 150.0f);
}

TEST_F(WeaponTest, SprayStaysInsideTheSpreadAndGrowsUnderSustainedFire)
{
    MakeWeapon(1, [](WeaponBehavior& w) {
        w.shotSpread = 0.1f;
        w.useRecoilIncrease = true;
        w.shotsBeforeRecoil = 4;
        w.aimDirRecoilIncrease = 2.0f;
    });
    struct Case {
        int bulletsJustFired;
        float growth;
    };
    // The row with 4 sits right on shotsBeforeRecoil and still expects the base factor of 1.2, a
    // limit of 0.12. With 8 the factor is 5 to the power 0.6, about 2.63, which widens the limit
    // to about 0.263.
    for (const Case& c : {Case{0, 1.2f}, Case{4, 1.2f}, Case{8, std::pow(5.0f, 0.6f)}}) {
        weapon->bulletsJustFired = c.bulletsJustFired;
        float widest = 0.0f;
        for (int i = 0; i < 200; ++i) {
            const engine::Vector3 d = weapon->SprayDirection();
            // The forward part stays at 1, so x and y are sideways offsets per unit of distance
            // and can be compared with the spread directly.
            EXPECT_FLOAT_EQ(d.z, 1.0f);
            widest = std::max({widest, std::abs(d.x), std::abs(d.y)});
        }
        EXPECT_LE(widest, 0.1f * c.growth + 1e-5f);
        // The widest of 200 directions must also come within a tenth of the limit. Otherwise a
        // spread that is too narrow, or none at all, would pass the upper check.
        EXPECT_GT(widest, 0.1f * c.growth * 0.9f);
    }
}

// Damage numbers come from pool 6: the rolled value in white below the base and orange-red from it,
// drawn larger beyond 6 units, and back in the pool once faded out.
TEST_F(WeaponTest, DamageNumbersShowTheRollAndGoBackToThePool)
{
    engine::GameObject* number = engine::GameObject::Create("DamageNumber");
    number->SetActive(false);
    engine::GameObject::CreateWith<engine::RectTransform>("Label", &number->transform())->AddComponent<engine::Text>();
    number->AddComponent<DamageNumber>();
    auto* pool = engine::GameObject::Create("Pool")->AddComponent<PelObjectPool>();
    // Seven entries make index 6 valid. The pool size of 1 means that front() is the very object
    // each shot shows.
    pool->objRegistry.resize(7);
    pool->objRegistry[PelObjectPool::kDamageNumberIndex].poolObject = number;
    pool->objRegistry[PelObjectPool::kDamageNumberIndex].poolSize = 1;
    MakeWeapon(1, [](WeaponBehavior& w) {
        w.damage = 10;
        w.semiAuto = true;
    });
    ArchiveData::GetInstance().SetAutoShootIsOn(0);
    // The box is 0.5 deep, so a centre at 12.25 puts its near face at 12, which gives the expected
    // scale of 12 / 6 = 2.
    auto* zombie = MakeTarget(13, "Untagged", 12.25f)->gameObject().AddComponent<CharacterDamage>();
    Settle();
    bool sawWhite = false;
    bool sawOrange = false;
    // Which colour appears depends on the roll, so shots are repeated until both have been seen,
    // 12 at most.
    for (int shot = 0; shot < 12 && !(sawWhite && sawOrange); ++shot) {
        const float before = zombie->hitPoints;
        ASSERT_EQ(ShotsWhileHeld(2 * kFrame), 1);
        // The loss in hit points gives the roll actually applied. The label shows it with the
        // fraction cut off, so 9.7 would read 9 and be white.
        const float rolled = before - zombie->hitPoints;
        engine::GameObject* shown = pool->objRegistry[PelObjectPool::kDamageNumberIndex].pooledObjs.front().get();
        ASSERT_TRUE(shown->activeSelf());
        const auto* text = shown->GetComponentInChildren<engine::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, std::to_string(static_cast<int>(rolled)));
        const bool white = rolled < 10.0f;
        EXPECT_EQ(text->color.g, white ? 1.0f : 0.3137255f);
        (white ? sawWhite : sawOrange) = true;
        EXPECT_NEAR(shown->transform().localScale().x, 12.0f / 6.0f, 0.05f); // the face it hits is 12 units away
        // The two waits bracket the end of the fade: still active after 1.45 seconds, gone 0.1
        // later. They also free the single pooled number before the next shot.
        runtime.RunFor(1.45f);
        EXPECT_TRUE(shown->activeSelf()) << "still fading out";
        runtime.RunFor(0.1f);
        EXPECT_FALSE(shown->activeSelf());
        // Refilled after each shot, because 12 hits of up to 15 could add up to 180 and kill the
        // zombie midway.
        zombie->hitPoints = 100.0f;
    }
    EXPECT_TRUE(sawWhite && sawOrange);
}

} // namespace
} // namespace game::testing
