#include "game/agents/RotateToAimGunScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace game {
namespace {

// A soldier at the origin with its gun held 1.4 m up, aiming at a mark 10 m to its right.
class RotateToAimGunScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        soldier = engine::GameObject::Create("Soldier");
        engine::GameObject* gun = engine::GameObject::Create("Gun", &soldier->transform());
        gun->transform().SetLocalPosition(glm::vec3(0.3f, 1.4f, 0.2f));
        mark = engine::GameObject::Create("Mark");
        mark->transform().SetPosition(glm::vec3(10.0f, 1.0f, 0.0f));
        aim = soldier->AddComponent<RotateToAimGunScript>();
        aim->gunTransform = &gun->transform();
        aim->lookTarget = &mark->transform();
    }

    // Long enough for either turn to finish.
    void RunASecond()
    {
        for (int frame = 0; frame < 60; ++frame) runtime.Tick();
    }

    float BodyAimError() const
    {
        const glm::vec3 forward = soldier->transform().forward();
        const glm::vec3 toMark = glm::vec3(mark->transform().position()) - glm::vec3(soldier->transform().position());
        return glm::distance(forward, glm::normalize(glm::vec3(toMark.x, 0.0f, toMark.z)));
    }

    float GunAimError() const
    {
        const engine::Transform& gun = *aim->gunTransform;
        const glm::vec3 toMark = glm::vec3(mark->transform().position()) - glm::vec3(gun.position());
        return glm::distance(glm::vec3(gun.forward()), glm::normalize(toMark));
    }

    engine::Runtime runtime;
    engine::GameObject* soldier = nullptr;
    engine::GameObject* mark = nullptr;
    RotateToAimGunScript* aim = nullptr;
};

TEST_F(RotateToAimGunScriptTest, TheBodyAndGunTurnToTheMarkAndTheBodyStaysUntouchedOnceItFacesIt)
{
    RunASecond();
    EXPECT_LT(BodyAimError(), 1e-3f);
    EXPECT_LT(GunAimError(), 1e-3f);

    // Facing the mark, the body is not marked as moved again: the physics has nothing to re-place.
    const auto settled = soldier->transform().changeCount();
    runtime.Tick();
    EXPECT_EQ(soldier->transform().changeCount(), settled);

    // A mark that moves is followed again.
    mark->transform().SetPosition(glm::vec3(0.0f, 1.0f, -10.0f));
    RunASecond();
    EXPECT_NE(soldier->transform().changeCount(), settled);
    EXPECT_LT(BodyAimError(), 1e-3f);
    EXPECT_LT(GunAimError(), 1e-3f);

    // So is a still mark once something else has turned the body or the gun away from it.
    runtime.Tick();
    soldier->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    RunASecond();
    EXPECT_LT(BodyAimError(), 1e-3f);
    aim->gunTransform->SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    RunASecond();
    EXPECT_LT(GunAimError(), 1e-3f);
}

} // namespace
} // namespace game
