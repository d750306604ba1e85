/*
 * Checks the health label for the zombie under the crosshair: first its text alone, then the label
 * in a small scene with an eye, a zombie and a player whose object stays inactive. The scene test
 * changes health or position and runs frames to see the label appear and hide.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/enemies/CharacterDamage.h"
#include "game/hud/NameTips.h"
#include "game/player/FPSPlayer.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(NameTips, TheLabelWritesWholePercentAndNothingForZero)
{
    struct Case {
        float percent;
        const char* text;
    };
    // The value is rounded before it is tested for zero: 0.4 becomes 0 and leaves the number out,
    // while 99.6 becomes 100.
    for (const Case& c : {Case{57.4f, "HP: 57%"}, Case{100.0f, "HP: 100%"}, Case{0.4f, "HP: %"}, Case{99.6f, "HP: 100%"}}) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(NameTips::HpText(c.percent), c.text);
    }
}

// A zombie on the enemy layer 10 m ahead of the eye, hurt to half its health.
TEST(NameTips, AZombieUnderTheCrosshairShowsItsHealthAndThenTheLabelHides)
{
    engine::Runtime runtime;
    engine::GameObject* zombie = engine::GameObject::Create("Zombie");
    // With a width of 0.6 the box spans x from 0.1 to 0.7, so a thin ray along x = 0 would miss
    // it; the sight needs some breadth.
    zombie->transform().SetPosition(glm::vec3(0.4f, 0.0f, 10.0f));
    zombie->SetLayer(NameTips::kEnemyLayer);
    zombie->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.6f, 1.8f, 0.6f));
    auto* damage = zombie->AddComponent<CharacterDamage>();
    engine::GameObject* rig = engine::GameObject::Create("Player");
    rig->SetActive(false);
    auto* tips = engine::GameObject::Create("EnemyHp")->AddComponent<NameTips>();
    tips->Player = rig->AddComponent<FPSPlayer>();
    tips->nameLable = tips->gameObject().AddComponent<engine::Text>();
    tips->m_PlayerCamera = engine::GameObject::Create("Eye")->AddComponent<engine::Camera>();
    // Physics queries see a moved object only once its transform has been synchronised, here and
    // after the later move.
    engine::Physics::SyncTransforms();
    runtime.Tick();
    // Half of the initial value gives 50% whatever health a zombie starts with.
    damage->hitPoints = damage->initialHitPoints / 2.0f;
    runtime.Tick();
    EXPECT_TRUE(tips->nameLable->enabled());
    EXPECT_EQ(tips->nameLable->text, "HP: 50%");

    damage->hitPoints = 1.0f;
    runtime.Tick();
    EXPECT_FALSE(tips->nameLable->enabled()) << "a zombie on its last point shows no label";
    // Health goes back above the last point, so only the move aside can keep the label hidden.
    damage->hitPoints = 50.0f;
    zombie->transform().SetPosition(glm::vec3(8.0f, 0.0f, 10.0f));
    engine::Physics::SyncTransforms();
    // Runs for a full sight interval, so that the search for a target is repeated after the move.
    runtime.RunFor(NameTips::kSightInterval);
    EXPECT_FALSE(tips->nameLable->enabled()) << "nothing under the crosshair";
}

} // namespace
} // namespace game
