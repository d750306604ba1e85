/*
 * Checks which enemy the crosshair picks and what that does to the trigger and the view. The
 * fixture builds a sleeping player rig, an eye and a private settings store. A test sets its
 * options and places bodies first, then calls StartCrossHair, which wires the crosshair to those
 * parts and runs three frames. The outcome is read from the tracked enemy, the auto-shoot flag on
 * the input and the horizontal rotation of the mouse look.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "game/archive/ArchiveData.h"
#include "game/enemies/HealthScript.h"
#include "game/enemies/TargetScript.h"
#include "game/hud/UICrossHair.h"
#include "game/player/FPSPlayer.h"
#include "game/player/InputControl.h"
#include "game/player/SmoothMouseLook.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game {
namespace {

// The eye at the origin looking along +Z; one soldier 10 m ahead, `aside` metres to the right.
// The player's parts sleep so that only the test changes them; the crosshair and the bodies run.
class UICrossHairTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ArchiveData::GetInstance().SetAutoShootIsOn(1);
        ArchiveData::GetInstance().SetAutoAimIsOn(1);
        engine::GameObject* rig = engine::GameObject::Create("PlayerRig");
        // Switched off before the first part is added, so no part is awake even briefly; the
        // rifle, a child of the rig, sleeps with it.
        rig->SetActive(false);
        player = rig->AddComponent<FPSPlayer>();
        playerTeam = rig->AddComponent<TargetScript>();
        input = rig->AddComponent<InputControl>();
        look = rig->AddComponent<SmoothMouseLook>();
        weapons = rig->AddComponent<PlayerWeapons>();
        weapon = engine::GameObject::Create("Rifle", &rig->transform())->AddComponent<WeaponBehavior>();
        weapon->NeedAssit = true;
        weapon->range = 100.0f;
        weapons->CurrentWeaponBehaviorComponent = weapon;
        camera = engine::GameObject::Create("Eye")->AddComponent<engine::Camera>();
    }
    // Runs before the fixture's members are destroyed, so the runtime still exists when the
    // earlier store comes back.
    void TearDown() override { engine::KeyValueStore::InstallShared(std::move(previousStore)); }

    // The box is 0.6 m wide, so its near edge is 0.3 m closer to the sight line than `aside`: at
    // 1.5 the body spans 1.2 to 1.8 m and a ray straight ahead misses it.
    HealthScript* Soldier(float aside, int team)
    {
        engine::GameObject* body = engine::GameObject::Create("Soldier");
        body->transform().SetPosition(glm::vec3(aside, 0.0f, 10.0f));
        body->SetLayer(UICrossHair::kEnemyLayer);
        body->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.6f, 1.8f, 0.6f));
        body->AddComponent<TargetScript>()->myTeamID = team;
        return body->AddComponent<HealthScript>();
    }
    // A wall gets neither the enemy layer nor a health record, so it can hide a soldier but is no
    // target itself.
    engine::GameObject* Wall(const glm::vec3& centre, const glm::vec3& size)
    {
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        wall->transform().SetPosition(centre);
        wall->AddComponent<engine::BoxCollider>()->SetSize(size);
        return wall;
    }
    // Call it after the bodies are placed: the transforms are synchronised once here, and a body
    // added or moved later needs another SyncTransforms before the next frames.
    UICrossHair* StartCrossHair()
    {
        auto* crossHair = engine::GameObject::Create("CrossHair")->AddComponent<UICrossHair>();
        crossHair->player = player;
        crossHair->inputControl = input;
        crossHair->smoothLook = look;
        crossHair->PlayerWeaponsComponent = weapons;
        crossHair->m_PlayerCamera = camera;
        engine::Physics::SyncTransforms();
        runtime.RunFrames(3);
        return crossHair;
    }

    // Members are initialised before SetUp runs, so the in-memory store is already in place when
    // the settings are written; being declared ahead of the runtime, it is also installed before
    // that is built.
    std::unique_ptr<engine::KeyValueStore> previousStore =
        engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
    engine::Runtime runtime;
    FPSPlayer* player = nullptr;
    TargetScript* playerTeam = nullptr;
    InputControl* input = nullptr;
    SmoothMouseLook* look = nullptr;
    PlayerWeapons* weapons = nullptr;
    WeaponBehavior* weapon = nullptr;
    engine::Camera* camera = nullptr;
};

constexpr int kEnemyTeam = 2;

TEST_F(UICrossHairTest, AnEnemyOnTheSightLineIsTrackedAndHoldsTheTriggerEvenWithoutAssistance)
{
    // Overrides the value from SetUp while auto-shoot stays on, so the trigger is held by the
    // plain sight ray alone.
    ArchiveData::GetInstance().SetAutoAimIsOn(0);
    Soldier(0.0f, kEnemyTeam);
    UICrossHair* crossHair = StartCrossHair();
    EXPECT_FLOAT_EQ(crossHair->AssistedTargetingRadius, 0.0f);
    EXPECT_TRUE(crossHair->m_CurrentTrackedEnemy);
    EXPECT_TRUE(input->autoShoot);
}

TEST_F(UICrossHairTest, AssistanceTracksAnEnemyBesideTheSightLineAndTurnsAStandingPlayer)
{
    Soldier(1.5f, kEnemyTeam);
    UICrossHair* crossHair = StartCrossHair();
    EXPECT_TRUE(crossHair->m_Tracking);
    EXPECT_TRUE(input->autoShoot);
    EXPECT_GT(look->rotationX, 0.0f) << "the view turns right, toward the enemy";

    // Back to zero, so any turn made while the player moves would show; the trigger must still be
    // held, as movement stops only the turning.
    look->rotationX = 0.0f;
    input->moveY = 1.5f;
    runtime.RunFrames(3);
    EXPECT_FLOAT_EQ(look->rotationX, 0.0f) << "a moving player steers alone";
    EXPECT_TRUE(input->autoShoot);
}

// The assistance looks only near the view for living enemies before it sweeps; that look must
// judge by every part, to the edge of the radius.
TEST_F(UICrossHairTest, AssistanceReachesAnEnemyByItsEdgeOrByAPartFarFromItsCentre)
{
    Soldier(2.2f, kEnemyTeam);
    UICrossHair* crossHair = StartCrossHair();
    ASSERT_TRUE(crossHair->m_CurrentTrackedEnemy) << "a body 1.9 m from the sight line, its centre 2.2 m";

    // The first soldier goes at once, so whatever is tracked afterwards can only belong to the
    // second one.
    engine::Object::DestroyImmediate(&crossHair->m_CurrentTrackedEnemy->gameObject());
    HealthScript* leaning = Soldier(6.0f, kEnemyTeam);
    // Shrunk to a 0.1 m cube 6 m aside, the body itself is out of reach and only the arm can be
    // found.
    leaning->gameObject().GetComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.1f));
    engine::GameObject* arm = engine::GameObject::Create("Arm", &leaning->transform());
    arm->SetLayer(UICrossHair::kEnemyLayer);
    // Relative to the body: 6.0 - 4.5 puts the arm 1.5 m from the sight line, at the same 10 m
    // ahead.
    arm->transform().SetLocalPosition(glm::vec3(-4.5f, 0.0f, 0.0f));
    arm->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.3f));
    engine::Physics::SyncTransforms();
    runtime.RunFrames(3);
    ASSERT_TRUE(crossHair->m_CurrentTrackedEnemy) << "an arm 1.5 m from the sight line, the body 6 m";
    EXPECT_EQ(&crossHair->m_CurrentTrackedEnemy->gameObject(), arm);
}

// The sight ray looks first about as far as it last hit something; an enemy farther on must
// still be found as soon as the nearer thing is gone.
TEST_F(UICrossHairTest, AnEnemyBeyondWhatTheSightLastHitIsTrackedOnceThatIsGone)
{
    ArchiveData::GetInstance().SetAutoAimIsOn(0);
    Soldier(0.0f, kEnemyTeam);
    // The wall's near face is at 2.9 m and the soldier's at 9.7 m, so a look only as far as the
    // last hit would miss the soldier.
    engine::GameObject* wall = Wall(glm::vec3(0.0f, 0.0f, 3.0f), glm::vec3(1.0f, 3.0f, 0.2f));
    UICrossHair* crossHair = StartCrossHair();
    ASSERT_FALSE(crossHair->m_CurrentTrackedEnemy) << "the wall hides the enemy";

    engine::Object::DestroyImmediate(wall);
    // A single frame on purpose: finding the enemy one check later would fail the test.
    runtime.Tick();
    EXPECT_TRUE(crossHair->m_CurrentTrackedEnemy) << "in the first check after";
    EXPECT_TRUE(input->autoShoot);
}

// The defaults describe a living enemy that may be shot with assistance on, so a case spells out
// what differs. The cases are filled by position; a new field belongs at the end, or the values
// after it shift.
struct UntrackedCase {
    const char* what;
    float aside;
    bool assist = true;
    float health = 100.0f;
    int team = kEnemyTeam;
    bool wall = false;
    bool zoomBlocked = false;
    bool needAssist = true;
};

class UICrossHairUntrackedTest : public UICrossHairTest, public ::testing::WithParamInterface<UntrackedCase> {};

// Each case leaves nothing to track: the trigger is free and the view stays.
TEST_P(UICrossHairUntrackedTest, NothingIsTrackedThatShouldNotBeShot)
{
    const UntrackedCase& c = GetParam();
    ArchiveData::GetInstance().SetAutoAimIsOn(c.assist ? 1 : 0);
    Soldier(c.aside, c.team)->health = c.health;
    // At half the soldier's distance the line from the eye to a body 1.5 m aside passes x = 0.75,
    // the wall's centre. The wall spans 0.25 to 1.25 m, so the sight line itself stays open.
    if (c.wall) Wall(glm::vec3(0.75f, 0.0f, 5.0f), glm::vec3(1.0f, 3.0f, 0.2f));
    // Zooming and the weapon's block are set together, as this case is about the two combined.
    player->zoomed = c.zoomBlocked;
    weapon->zoomIsBlock = c.zoomBlocked;
    weapon->NeedAssit = c.needAssist;
    UICrossHair* crossHair = StartCrossHair();
    EXPECT_FALSE(crossHair->m_CurrentTrackedEnemy);
    EXPECT_FALSE(input->autoShoot);
    EXPECT_FLOAT_EQ(look->rotationX, 0.0f);
}

// The text in `what` becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UICrossHairUntrackedTest,
    ::testing::Values(UntrackedCase{"BesideTheSightLineWithoutAssistance", 1.5f, false},
                      UntrackedCase{"BehindAWallNearTheSightLine", 1.5f, true, 100.0f, kEnemyTeam, true},
                      UntrackedCase{"DeadUnderTheCrosshair", 0.0f, true, 0.0f},
                      UntrackedCase{"ATeamMateUnderTheCrosshair", 0.0f, true, 100.0f, 0},
                      UntrackedCase{"ZoomedWithAWeaponThatBlocks", 0.0f, true, 100.0f, kEnemyTeam, false, true},
                      UntrackedCase{"AWeaponWithoutAssistance", 0.0f, true, 100.0f, kEnemyTeam, false, false, false}),
    [](const ::testing::TestParamInfo<UntrackedCase>& param) { return std::string(param.param.what); });

TEST_F(UICrossHairTest, TheAssistanceOptionIsFollowedWhenTheSettingsAnnounceIt)
{
    UICrossHair* crossHair = StartCrossHair();
    EXPECT_FLOAT_EQ(crossHair->AssistedTargetingRadius, UICrossHair::kAssistRadius);
    ArchiveData::GetInstance().SetAutoAimIsOn(0);
    // No frame runs between the call and the checks, so the call itself must bring both radii to
    // zero.
    crossHair->ChangeAimStyle();
    EXPECT_FLOAT_EQ(crossHair->AssistedTargetingRadius, 0.0f);
    EXPECT_FLOAT_EQ(crossHair->AssistedTargetingTrackingRadius, 0.0f);
}

} // namespace
} // namespace game
