#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/OverheadBars.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace game {
namespace {

constexpr float kTurned = 0.1f;

// A bar 8 m ahead of the main camera; the bars turn it and scale it by its distance.
class OverheadBarsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        camera = engine::GameObject::Create("Eye");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        fighter = engine::GameObject::Create("Fighter");
        fighter->transform().SetPosition(glm::vec3(0.0f, 0.0f, 8.0f));
        bar = engine::GameObject::CreateWith<engine::RectTransform>("Health Canvas", &fighter->transform());
        bar->transform().SetLocalPosition(glm::vec3(0.0f, 2.0f, 0.0f));
        canvas = bar->AddComponent<engine::Canvas>();
    }

    // How far the bar's face (its forward axis) is from pointing at the camera, in degrees.
    float AngleOffCamera() const
    {
        const glm::vec3 toCamera = glm::normalize(glm::vec3(camera->transform().position() - bar->transform().position()));
        const float cosine = glm::dot(glm::vec3(bar->transform().forward()), toCamera);
        return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
    }

    engine::Runtime runtime;
    engine::GameObject* camera = nullptr;
    engine::GameObject* fighter = nullptr;
    engine::GameObject* bar = nullptr;
    engine::Canvas* canvas = nullptr;
    OverheadBars bars;
};

TEST_F(OverheadBarsTest, ABarFacesTheCameraAgainWhenEitherMovesAndWhenItShowsAgain)
{
    bars.FaceCamera({bar});
    EXPECT_LT(AngleOffCamera(), kTurned);
    EXPECT_NEAR(bar->transform().localScale().x, glm::length(glm::vec2(2.0f, 8.0f)) * 0.125f, 1e-4f);

    camera->transform().SetPosition(glm::vec3(30.0f, 0.0f, 8.0f));
    bars.FaceCamera({bar});
    EXPECT_LT(AngleOffCamera(), kTurned) << "the camera moved";
    EXPECT_GT(bar->transform().localScale().x, 3.0f) << "farther, larger";

    fighter->transform().SetPosition(glm::vec3(30.0f, 0.0f, -20.0f));
    bars.FaceCamera({bar});
    EXPECT_LT(AngleOffCamera(), kTurned) << "the fighter moved";

    // A hidden bar is left as it is; it turns in the call that finds it shown again.
    canvas->SetEnabled(false);
    camera->transform().SetPosition(glm::vec3(-30.0f, 5.0f, 0.0f));
    const glm::quat hidden = bar->transform().rotation();
    bars.FaceCamera({bar});
    EXPECT_EQ(glm::quat(bar->transform().rotation()), hidden);
    canvas->SetEnabled(true);
    bars.FaceCamera({bar});
    EXPECT_LT(AngleOffCamera(), kTurned);
}

} // namespace
} // namespace game
