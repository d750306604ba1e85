/*
 * Checks which fighters the minimap marks, where the marks land and how they are coloured. The
 * fixture builds a player on team 0 and a square map frame under a canvas; a test places soldiers
 * in the world, runs frames and reads the visible marks back from the frame's children. Positions
 * go from metres on the ground to units within the frame.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameComponents.h"
#include "game/enemies/HealthScript.h"
#include "game/enemies/TargetScript.h"
#include "game/hud/MiniMap.h"
#include "game/player/FPSPlayer.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// A 200-unit map showing 25 m either way around the player at the origin (so 4 units a metre).
class MiniMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The marks are copies of the template mark, which cloning builds through the registry.
        RegisterGameComponents();
        engine::GameObject* playerObject = engine::GameObject::Create("Player");
        // Inactive while it is put together, so FPSPlayer is already disabled and the team already
        // set when the object wakes.
        playerObject->SetActive(false);
        playerObject->AddComponent<FPSPlayer>()->SetEnabled(false);
        playerObject->AddComponent<TargetScript>()->myTeamID = 0;
        playerObject->SetActive(true);

        engine::GameObject* hud = engine::GameObject::CreateWith<engine::RectTransform>("HUD");
        hud->AddComponent<engine::Canvas>();
        engine::GameObject* frame = engine::GameObject::CreateWith<engine::RectTransform>("MiniMap", &hud->transform());
        // The frame stays asleep until markTemplate is set below, so MiniMap does not wake without
        // a template to copy.
        frame->SetActive(false);
        engine::RectTransform::Of(&frame->transform())->sizeDelta = engine::Vector2(200.0f, 200.0f);
        engine::GameObject* mark = engine::GameObject::CreateWith<engine::RectTransform>("Mark", &frame->transform());
        mark->AddComponent<engine::Image>();
        map = frame->AddComponent<MiniMap>();
        map->markTemplate = mark->GetComponent<engine::Image>();
        frame->SetActive(true);
    }

    // Team 0 is the player's own side, so a soldier with that number is a friend and one with
    // another number an enemy.
    void Soldier(const glm::vec3& at, int team)
    {
        engine::GameObject* body = engine::GameObject::Create("Soldier");
        body->transform().SetPosition(at);
        body->AddComponent<TargetScript>()->myTeamID = team;
        body->AddComponent<HealthScript>();
    }

    // The marks shown, as their places in the frame.
    std::vector<engine::Image*> Marks() const
    {
        // The template is an Image under the same frame, so it has to be left out or it could be
        // counted as a mark.
        std::vector<engine::Image*> shown;
        for (engine::Image* image : map->gameObject().GetComponentsInChildren<engine::Image>())
            if (image->gameObject().activeSelf() && image != map->markTemplate.get()) shown.push_back(image);
        return shown;
    }

    engine::Runtime runtime;
    MiniMap* map = nullptr;
};

// The frame's half width of 100 units covers 25 m, so 10 m become 40 units. The soldier 40 m away
// would land at 160, beyond the edge, and gets no mark. The world's x runs along the map's x and
// the world's z along its y. The checks also rely on marks coming in the order in which the
// soldiers were created.
TEST_F(MiniMapTest, FightersInViewGetMarksColouredBySideAndOthersNone)
{
    Soldier({10.0f, 0.0f, 0.0f}, 2);
    Soldier({0.0f, 0.0f, 10.0f}, 0);
    Soldier({40.0f, 0.0f, 0.0f}, 2);
    runtime.RunFrames(2);
    ASSERT_NE(map->MapCamera(), nullptr);
    EXPECT_TRUE(map->MapCamera()->orthographic);
    const std::vector<engine::Image*> marks = Marks();
    ASSERT_EQ(marks.size(), 2u) << "the soldier 40 m away is off the map";
    const auto place = [](const engine::Image* mark) { return engine::RectTransform::Of(&mark->transform())->anchoredPosition; };
    EXPECT_NEAR(place(marks[0]).x, 40.0f, 0.5f);
    EXPECT_NEAR(place(marks[0]).y, 0.0f, 0.5f);
    EXPECT_EQ(marks[0]->color, map->enemyColor);
    EXPECT_NEAR(place(marks[1]).x, 0.0f, 0.5f);
    EXPECT_NEAR(place(marks[1]).y, 40.0f, 0.5f) << "north is up";
    EXPECT_EQ(marks[1]->color, map->friendColor);
}

} // namespace
} // namespace game
