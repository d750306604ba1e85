/*
 * Checks the arrows that show where damage came from: how a shooter gets and keeps one, how long
 * it is shown and faded, and which way it points. Hits arrive as OnDamageEffect events through the
 * shared dispatcher, as they would in play, and ScreenIndicator gives the shooter an arrow from
 * its list. The fixture offers a single arrow and no template, so a second shooter finds none
 * left.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "game/events/EventDispatcher.h"
#include "game/events/EventStringEnum.h"
#include "game/hud/Indicator.h"
#include "game/hud/ScreenIndicator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace game {
namespace {

// One idle arrow under the indicator root, as the match makes them from its template.
class ScreenIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen = engine::GameObject::Create("Indicators")->AddComponent<ScreenIndicator>();
        engine::GameObject* arrowObject = engine::GameObject::Create("Indicator", &screen->transform());
        // The children come before the Indicator component, and the fixture never assigns
        // damageImg although the tests read it, so the Indicator has to find the image among them.
        engine::GameObject::Create("Arrow", &arrowObject->transform());
        engine::GameObject::Create("Image_Indicator", &arrowObject->transform())->AddComponent<engine::Image>();
        arrow = arrowObject->AddComponent<Indicator>();
        // An inactive arrow is an idle one, free for the first shooter who hits.
        arrowObject->SetActive(false);
        screen->indicatorsList.emplace_back(arrow);
        shooter = &engine::GameObject::Create("Shooter")->transform();
    }
    // The event's arguments are the shooter's Transform and a bool; a listener expecting other
    // types would not match them.
    void Hit() { EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnDamageEffect, shooter, true); }

    engine::Runtime runtime;
    ScreenIndicator* screen = nullptr;
    Indicator* arrow = nullptr;
    engine::Transform* shooter = nullptr;
};

// The second hit at 0.8 s restarts the display, which now ends at 1.8 s. At 1.7 s the arrow is
// still opaque and at 1.9 s it is fading. At 2.4 s the fade is 0.6 s old, so alpha is near 0.4,
// and by 3.0 s it is over and the arrow is hidden.
TEST_F(ScreenIndicatorTest, TwoHitsWithinASecondKeepOneArrowThatShowsOneSecondAndFadesOverOne)
{
    Hit();
    ASSERT_TRUE(arrow->gameObject().activeSelf());
    EXPECT_EQ(screen->IndicatorOf(shooter), arrow);
    runtime.RunFor(0.8f);
    Hit();
    EXPECT_EQ(screen->indicatorsList.size(), 1u) << "the shooter keeps its arrow";
    runtime.RunFor(0.9f);
    EXPECT_FALSE(arrow->isDoFade) << "the second hit restarted the display";
    EXPECT_FLOAT_EQ(arrow->damageImg->color.a, 1.0f);
    runtime.RunFor(0.2f);
    EXPECT_TRUE(arrow->isDoFade);
    runtime.RunFor(0.5f);
    EXPECT_GT(arrow->damageImg->color.a, 0.2f);
    EXPECT_LT(arrow->damageImg->color.a, 0.8f);
    runtime.RunFor(0.6f);
    EXPECT_FALSE(arrow->gameObject().activeSelf());
    EXPECT_FALSE(arrow->isUed);
    EXPECT_EQ(screen->IndicatorOf(shooter), arrow) << "a faded arrow stays the shooter's for its next hit";
}

TEST_F(ScreenIndicatorTest, AShooterWithoutAFreeArrowOrTemplateIsSkipped)
{
    Hit();
    engine::Transform* other = &engine::GameObject::Create("Other")->transform();
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnDamageEffect, other, true);
    EXPECT_EQ(screen->IndicatorOf(other), nullptr);
}

// The angle is that of the offset from the screen's centre, counted from the right. A negative
// depth means the shooter is behind, and the offset is turned round: 100 to the right becomes 100
// to the left, so 0 turns into pi, and pi / 2 into -pi / 2.
TEST_F(ScreenIndicatorTest, TheArrowPointsFromTheCentreAndMirrorsForShootersBehind)
{
    const float cx = static_cast<float>(engine::Screen::width()) / 2.0f;
    const float cy = static_cast<float>(engine::Screen::height()) / 2.0f;
    constexpr float pi = std::numbers::pi_v<float>;
    struct Case {
        engine::Vector3 screenPoint;
        float angle;
    };
    for (const Case& c : {Case{{cx + 100.0f, cy, 5.0f}, 0.0f}, Case{{cx, cy + 100.0f, 5.0f}, pi / 2.0f},
                          Case{{cx - 100.0f, cy, 5.0f}, pi}, Case{{cx + 100.0f, cy, -5.0f}, pi},
                          Case{{cx, cy + 100.0f, -5.0f}, -pi / 2.0f}}) {
        SCOPED_TRACE(c.angle);
        const float angle = screen->ArrowAngle(c.screenPoint);
        // Cosine and sine are compared because pi and -pi are the same direction but differ as
        // numbers.
        EXPECT_NEAR(std::cos(angle), std::cos(c.angle), 1e-4f);
        EXPECT_NEAR(std::sin(angle), std::sin(c.angle), 1e-4f);
    }
}

} // namespace
} // namespace game
