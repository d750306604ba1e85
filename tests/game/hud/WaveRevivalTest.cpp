/*
 * Tests the timed offer to revive the player: a bar empties over five seconds, and the callback
 * given with the offer hears the answer. Offer counts the answers and keeps the last one, so the
 * tests can tell a missing answer from a repeated one, with and without an advert manager in the
 * scene.
 */
#include "HudScene.h"

#include "game/services/AdvertManager.h"

namespace game::testing {
namespace {

class WaveRevivalTest : public HudScene {
protected:
    void SetUp() override
    {
        HudScene::SetUp();
        hud->revivalNormalPlane = Panel("RevivalNormalPlane");
        hud->fillAmountNormalImg =
            engine::GameObject::Create("Fill", &hud->revivalNormalPlane->transform())->AddComponent<engine::Image>();
        hud->_showNormalRevivalVideoBtn = videoButton = Button("VideoBtn", &hud->revivalNormalPlane->transform());
        // Comes last, once the panel, bar and button are assigned to the HUD.
        StartHud();
    }

    void Offer()
    {
        hud->ShowNormalRevivalPlane([this](bool revive) {
            ++answers;
            revived = revive;
        });
    }

    engine::Button* videoButton = nullptr;
    int answers = 0;
    // Starts as true, so a refusal has to be delivered to be seen.
    bool revived = true;
};

// The bar empties by the time that passed, so a slow device does not give the player longer.
TEST_F(WaveRevivalTest, NotPressingEndsTheOfferAfterFiveSecondsAtAnyFrameRate)
{
    for (const float frame : {1.0f / 60.0f, 0.1f, 0.25f}) {
        SCOPED_TRACE(frame);
        answers = 0;
        Offer();
        EXPECT_TRUE(hud->revivalNormalPlane->activeSelf());
        EXPECT_FLOAT_EQ(hud->fillAmountNormalImg->fillAmount(), 1.0f);
        runtime.RunFor(2.5f, frame);
        // Half of five seconds leaves half the bar; one frame of slack is allowed, at 0.25 s a
        // frame 0.05 plus 0.01.
        EXPECT_NEAR(hud->fillAmountNormalImg->fillAmount(), 0.5f, frame / 5.0f + 0.01f);
        runtime.RunFor(2.2f, frame);
        EXPECT_EQ(answers, 0);
        // 4.7 s have passed without an answer; this reaches 5 s and one frame more.
        runtime.RunFor(0.3f + frame, frame);
        EXPECT_EQ(answers, 1);
        EXPECT_FALSE(revived) << "the player dies for good";
        EXPECT_FALSE(hud->revivalNormalPlane->activeSelf());
        runtime.RunFor(1.0f, frame);
        EXPECT_EQ(answers, 1);
    }
}

TEST_F(WaveRevivalTest, WithoutTheAdvertServiceTheButtonStopsTheBarAndTheOfferStays)
{
    Offer();
    runtime.RunFor(1.0f);
    Press(videoButton);
    const float fill = hud->fillAmountNormalImg->fillAmount();
    runtime.RunFor(10.0f);
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(hud->revivalNormalPlane->activeSelf());
    EXPECT_FLOAT_EQ(hud->fillAmountNormalImg->fillAmount(), fill);
}

TEST_F(WaveRevivalTest, AVideoThatCannotPlayAnswersNoOnceAndClosesTheOffer)
{
    engine::GameObject::Create("Adverts")->AddComponent<AdvertManager>();
    Offer();
    Press(videoButton);
    // The second press finds the offer already answered and must not count again.
    Press(videoButton);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(revived);
    EXPECT_FALSE(hud->revivalNormalPlane->activeSelf());
    runtime.RunFor(6.0f);
    EXPECT_EQ(answers, 1) << "the stopped bar gives no second answer";
}

} // namespace
} // namespace game::testing
